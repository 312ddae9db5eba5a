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

// What the full place display shows of the place itself.
struct PlaceView {
  int place = 0;            // the table index of Here
  bool dark = false;        // dark and no light carried: "It is dark here" instead
  bool short_form = false;  // the short description instead of the long one
};

// What the full place display changes, before anything is printed: the light
// check, Here made non-negative, the point for a place not visited before and
// the visited mark of a place that can be seen. Says what to print.
PlaceView VisitPlace(Game& game);

// What the full place display prints of the place: the dark message, or its
// description at the length the view asks for, empty long lines skipped.
void PrintPlace(const Adventure& adventure, Console& console, const PlaceView& view);

// The full place display: VisitPlace, PrintPlace, then the listing stage for
// a place that can be seen; ends at the turn start.
Stage FullPlaceDisplay(Game& game);

// The second half of the full place display, also entered by LOOK: the rule
// texts and objects of the place; ends at the turn start.
Stage ListingStage(Game& game);

// Replaces Here by its absolute value: a loaded game may hold a negative place.
void MakeHereNonNegative(GameState& state);

}  // namespace fablemoor
