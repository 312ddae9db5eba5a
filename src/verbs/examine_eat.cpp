/*
 * Answers two commands about the object a typed noun names. Both look the noun up through
 * NounLookup and branch on the kind of match; only a match on an object leads on to a check of its
 * place. Examining accepts an object carried or lying here and prints its texts, while eating
 * demands a carried one. Either way control goes back to the turn start.
 */
#include "verbs/examine_eat.h"

#include "lookup/noun_lookup.h"
#include "lookup/reply.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

// The two examine texts, each on its own line; an object with neither is ordinary.
void ShowExamineTexts(Game& game, int object) {
  const std::string_view first = game.adventure.Object(object, ObjectLine::kExamine1);
  const std::string_view second = game.adventure.Object(object, ObjectLine::kExamine2);
  // The stock reply needs both texts empty; with just one filled in, that line is printed alone.
  if (first.empty() && second.empty()) {
    WriteReply(game.console,
               {"Just an ordinary ", game.adventure.Object(object, ObjectLine::kNoun)});
    return;
  }
  if (!first.empty()) game.console.WriteLine(first);
  if (!second.empty()) game.console.WriteLine(second);
}

}  // namespace

// Examining does not look at darkness: an object lying in an unlit place can
// be examined.
Stage Examine(Game& game) {
  const GameState& state = game.state;
  Console& console = game.console;
  const NounFound found = NounLookup(game);
  switch (found.kind) {
    case NounKind::kMissing:
      break;
    case NounKind::kUnknown:
      SayNounUnknown(game);
      break;
    case NounKind::kElsewhere:
      console.WriteLine("I can't see it here.");
      break;
    case NounKind::kFixtureHere:
      console.WriteLine("It's not important.");
      break;
    // A match on an object says nothing yet of where it is, so its place is tested here.
    case NounKind::kObject:
      if (state.ObjectPlace[found.object] != Carried &&
          state.ObjectPlace[found.object] != state.Here)
        WriteReply(console, {"I dont see the ",
                             game.adventure.Object(found.object, ObjectLine::kNoun), " here."});
      else
        ShowExamineTexts(game, found.object);
      break;
  }
  return Stage::kTurnStart;
}

Stage Eat(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  const NounFound found = NounLookup(game);
  switch (found.kind) {
    case NounKind::kMissing:
      break;
    case NounKind::kUnknown:
      SayNounUnknown(game);
      break;
    case NounKind::kElsewhere:
    case NounKind::kFixtureHere:
      console.WriteLine("You don't have it!");
      break;
    case NounKind::kObject:
      // An object lying here is refused too, unlike in Examine: it has to be taken first.
      if (state.ObjectPlace[found.object] != Carried) {
        WriteReply(console, {"You don't have the ",
                             game.adventure.Object(found.object, ObjectLine::kNoun), "."});
      } else if (EqualsUpperCased(game.adventure.Object(found.object, ObjectLine::kKind), "A")) {
        console.WriteLine("That was just what you needed!");
        state.ObjectPlace[found.object] = Nowhere;
      } else {
        // The object stays carried, as this branch leaves its place alone.
        console.WriteLine("Eat that? You must be crazy!!?");
      }
      break;
  }
  return Stage::kTurnStart;
}

}  // namespace fablemoor
