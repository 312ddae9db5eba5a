#include "verbs/examine_eat.h"

#include "commands/noun_lookup.h"
#include "commands/reply.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

// The two examine texts, each on its own line; an object with neither is ordinary.
void ShowExamineTexts(Game& game, int object) {
  const auto& field = game.adventure.ObjectField[object];
  if (field[3].empty() && field[4].empty()) {
    WriteReply(game.console, {"Just an ordinary ", field[2]});
    return;
  }
  if (!field[3].empty()) game.console.WriteLine(field[3]);
  if (!field[4].empty()) game.console.WriteLine(field[4]);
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
    WriteReply(console, {"I dont see the ", game.adventure.ObjectField[found][2], " here."});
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
    console.WriteLine("You don't have it!");
  } else if (state.ObjectPlace[found] != Carried) {
    WriteReply(console, {"You don't have the ", game.adventure.ObjectField[found][2], "."});
  } else if (EqualsUpperCased(game.adventure.ObjectField[found][10], "A")) {
    console.WriteLine("That was just what you needed!");
    state.ObjectPlace[found] = Nowhere;
  } else {
    console.WriteLine("Eat that? You must be crazy!!?");
  }
  return Stage::kTurnStart;
}

}  // namespace fablemoor
