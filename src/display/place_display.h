// Describes the current place: the light check, the description at the length
// the description mode asks for, the rule texts of the place and the objects
// lying there, and the point for a place not described before.
#pragma once

#include "lookup/place_index.h"
#include "model/game.h"

namespace fablemoor {

// Recomputes HaveLight: 1 when a carried object has the kind letter B.
void LightCheck(Game& game);

// The current place is dark (its dark flag is YES in any case) and no light is carried.
bool DarkWithoutLight(const Game& game);

// The full place display; ends at the turn start.
Stage FullPlaceDisplay(Game& game);

// The second half of the full place display, also entered by LOOK: the rule
// texts and objects of the place; ends at the turn start.
Stage ListingStage(Game& game);

// Replaces Here by its absolute value: a loaded game may hold a negative place.
void MakeHereNonNegative(GameState& state);

}  // namespace fablemoor
