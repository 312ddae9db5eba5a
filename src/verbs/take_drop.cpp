/*
 * Moves an object between the player and the current place by rewriting its entry in ObjectPlace
 * and stepping CarriedCount in the same branch. Both commands find the object through NounLookup;
 * Take hands an object match to TakeObject, which runs the refusals in order, while Drop checks
 * the count before it looks the noun up. A refusal changes neither field, and control returns to
 * the turn start in each case.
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
  // The start place is read from the adventure's record, not from ObjectPlace, so taking and
  // dropping do not alter it. With start place 0 and link place 7, the object is fixed while Here
  // is 7 but not while it is 8.
  return Number(record, ObjectLine::kPlace) == 0 &&
         Number(record, ObjectLine::kLinkPlace) == game.state.Here;
}

void SayNotCarrying(Game& game) {
  WriteReply(game.console, {"You are not carrying the ", LowerCase(game.state.Noun), "."});
}

void TakeObject(Game& game, int object) {
  GameState& state = game.state;
  Console& console = game.console;
  if (FixedHere(game, object)) {
    console.WriteLine("This object can not be moved!");
  } else if (state.ObjectPlace[object] == Carried) {
    WriteReply(console, {"You are already carrying the ", LowerCase(state.Noun)});
  } else if (state.ObjectPlace[object] != state.Here) {
    WriteReply(console, {"The ", LowerCase(state.Noun), " is not here!"});
  } else if (state.CarriedCount >= CarryLimit) {
    // Reached at the limit itself, so a take cannot push the count past CarryLimit.
    console.WriteLine("You are carrying too much, you will have to drop something first!");
  } else {
    state.ObjectPlace[object] = Carried;
    ++state.CarriedCount;
    console.WriteLine("Ok.");
  }
}

}  // namespace

Stage Take(Game& game) {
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
      console.WriteLine("You can't pick that up.");
      break;
    case NounKind::kObject:
      TakeObject(game, found.object);
      break;
  }
  return Stage::kTurnStart;
}

Stage Drop(Game& game) {
  GameState& state = game.state;
  // Asked before the lookup, so with nothing carried even an unknown noun gets this reply.
  if (state.CarriedCount == 0) {
    game.console.WriteLine("You are not carrying anything.");
    return Stage::kTurnStart;
  }
  const NounFound found = NounLookup(game);
  switch (found.kind) {
    case NounKind::kMissing:
      break;
    case NounKind::kUnknown:
      SayNounUnknown(game);
      break;
    case NounKind::kElsewhere:
    case NounKind::kFixtureHere:
      SayNotCarrying(game);
      break;
    case NounKind::kObject:
      if (state.ObjectPlace[found.object] != Carried) {
        SayNotCarrying(game);
      } else {
        state.ObjectPlace[found.object] = state.Here;
        --state.CarriedCount;
        game.console.WriteLine("Dropped.");
      }
      break;
  }
  return Stage::kTurnStart;
}

}  // namespace fablemoor
