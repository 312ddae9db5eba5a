// Where the objects of an adventure start a new game: the one placement rule
// that a new game uses and that the authoring check asks about.
#pragma once

#include <cstdint>

#include "model/adventure_model.h"

namespace fablemoor {

// The starting place of object o under the rule flags of `state`: its place
// line when it has no appear rule; for a place of 0 or less, its link place
// when it has no link, or when the linked rule's flag equals its link sense.
// Raises Failure(kOverflow) for a number outside 16 bits.
std::int16_t NewGamePlace(const Adventure& adventure, const GameState& state, int o);

// Puts every object at its starting place under the rule flags of `state`
// (a new game has them all 0).
void PlaceObjectsForNewGame(const Adventure& adventure, GameState& state);

}  // namespace fablemoor
