// Turns the second word of a command into the thing it names: an object whose
// noun is the word, or else whether an action rule of this place, or of another,
// speaks of it.
#pragma once

#include "model/game.h"

namespace fablemoor {

inline constexpr int NounNotFound = 0;      // nothing bears the word (or the noun is empty)
inline constexpr int NounElsewhere = -1;    // only rules of other places name it
inline constexpr int NounFixtureHere = -2;  // a rule of the current place names it

// An object number 1..120 or one of the three results above. For an empty noun
// it prints the lower-cased verb and " what?" and returns NounNotFound.
int NounLookup(Game& game);

}  // namespace fablemoor
