// Turns the second word of a command into the thing it names: an object whose
// noun is the word, or else whether an action rule of this place, or of another,
// speaks of it. Take, drop, eat, examine and the replies of the action rules
// share it.
#pragma once

#include "model/game.h"

namespace fablemoor {

inline constexpr int NounNotFound = 0;      // nothing bears the word (or the noun is missing)
inline constexpr int NounElsewhere = -1;    // only rules of other places name it
inline constexpr int NounFixtureHere = -2;  // a rule of the current place names it

// The command has no second word (an empty noun, or blanks only).
bool NounMissing(const GameState& state);

// An object number 1..120 or one of the three results above. An object is
// found wherever it is; the caller decides what its place means. For a missing
// noun it prints the lower-cased verb and " what?" and returns NounNotFound.
int NounLookup(Game& game);

// The reply to a word that nothing bears: "I don't know what a <noun> is.",
// with the typed noun in lower case.
void SayNounUnknown(Game& game);

}  // namespace fablemoor
