/*
 * Moves objects between the current place and the player by changing ObjectPlace and CarriedCount
 * together. Take and Drop each find the slot through NounLookup and rule out its special results
 * before using it as an index. Every refusal leaves the state as these functions found it, and all
 * paths end at the turn start.
 */
#include "verbs/take_drop.h"

#include "lookup/noun_lookup.h"
#include "lookup/reply.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

// An object whose start place is 0 is fixed at the place its link place
// names; elsewhere it is like any other object.
bool FixedHere(const Game& game, int object) {
  const ObjectRecord& record = game.adventure.ObjectField[object];
  // With start place 0 and link place 12, the object is fixed while Here is 12 and not while Here
  // is 5.
  return Number(record, ObjectLine::kPlace) == 0 &&
         Number(record, ObjectLine::kLinkPlace) == game.state.Here;
}

void SayNotCarrying(Game& game) {
  WriteReply(game.console, {"You are not carrying the ", LowerCase(game.state.Noun), "."});
}

}  // namespace

Stage Take(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  const int found = NounLookup(game);
  if (NounMissing(state)) return Stage::kTurnStart;
  if (found == NounNotFound) {
    SayNounUnknown(game);
  } else if (found == NounElsewhere) {
    console.WriteLine("I can't see it here.");
  } else if (found == NounFixtureHere) {
    console.WriteLine("You can't pick that up.");
  } else if (FixedHere(game, found)) {
    console.WriteLine("This object can not be moved!");
  } else if (state.ObjectPlace[found] == Carried) {
    WriteReply(console, {"You are already carrying the ", LowerCase(state.Noun)});
  } else if (state.ObjectPlace[found] != state.Here) {
    WriteReply(console, {"The ", LowerCase(state.Noun), " is not here!"});
  } else if (state.CarriedCount >= CarryLimit) {
    // This test comes last, so only an object that could otherwise be taken gets this reply; Take
    // never raises the count past CarryLimit.
    console.WriteLine("You are carrying too much, you will have to drop something first!");
  } else {
    state.ObjectPlace[found] = Carried;
    ++state.CarriedCount;
    console.WriteLine("Ok.");
  }
  return Stage::kTurnStart;
}

Stage Drop(Game& game) {
  GameState& state = game.state;
  // Empty hands are answered before the noun is looked up, so even an unknown noun gets this
  // reply.
  if (state.CarriedCount == 0) {
    game.console.WriteLine("You are not carrying anything.");
    return Stage::kTurnStart;
  }
  const int found = NounLookup(game);
  if (NounMissing(state)) return Stage::kTurnStart;
  if (found == NounNotFound) {
    SayNounUnknown(game);
  } else if (found < 0 || state.ObjectPlace[found] != Carried) {
    SayNotCarrying(game);
  } else {
    state.ObjectPlace[found] = state.Here;
    --state.CarriedCount;
    game.console.WriteLine("Dropped.");
  }
  return Stage::kTurnStart;
}

}  // namespace fablemoor
