/*
 * Answers EXAMINE and EAT by turning the typed noun into an object slot and then testing where
 * that object is. Both call NounLookup first and leave without a reply of their own when
 * NounMissing holds. EXAMINE accepts an object that is carried or at the current place, while EAT
 * insists on a carried one. Whatever the outcome, control goes back to the turn start.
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
  if (first.empty() && second.empty()) {
    WriteReply(game.console,
               {"Just an ordinary ", game.adventure.Object(object, ObjectLine::kNoun)});
    return;
  }
  // Either text can be empty alone, so each is tested; with only the second filled, one line
  // appears and no blank one before it.
  if (!first.empty()) game.console.WriteLine(first);
  if (!second.empty()) game.console.WriteLine(second);
}

}  // namespace

// Examining does not look at darkness: an object lying in an unlit place can
// be examined.
Stage Examine(Game& game) {
  const GameState& state = game.state;
  Console& console = game.console;
  const int found = NounLookup(game);
  if (NounMissing(state)) return Stage::kTurnStart;
  if (found == NounNotFound) {
    SayNounUnknown(game);
  } else if (found == NounElsewhere) {
    console.WriteLine("I can't see it here.");
  } else if (found == NounFixtureHere) {
    console.WriteLine("It's not important.");
  } else if (state.ObjectPlace[found] != Carried && state.ObjectPlace[found] != state.Here) {
    WriteReply(console,
               {"I dont see the ", game.adventure.Object(found, ObjectLine::kNoun), " here."});
  } else {
    ShowExamineTexts(game, found);
  }
  return Stage::kTurnStart;
}

Stage Eat(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  const int found = NounLookup(game);
  if (NounMissing(state)) return Stage::kTurnStart;
  if (found == NounNotFound) {
    SayNounUnknown(game);
  } else if (found < 0) {
    // Negative results left over from the lookup are all answered alike here, and must not reach
    // ObjectPlace as an index.
    console.WriteLine("You don't have it!");
  } else if (state.ObjectPlace[found] != Carried) {
    // Possession is tested before the kind, so food lying here gets this reply too.
    WriteReply(console,
               {"You don't have the ", game.adventure.Object(found, ObjectLine::kNoun), "."});
  } else if (EqualsUpperCased(game.adventure.Object(found, ObjectLine::kKind), "A")) {
    console.WriteLine("That was just what you needed!");
    state.ObjectPlace[found] = Nowhere;
  } else {
    console.WriteLine("Eat that? You must be crazy!!?");
  }
  return Stage::kTurnStart;
}

}  // namespace fablemoor
