// Turns the second word of a command into the thing it names: an object whose
// noun is the word, or else whether an action rule of this place, or of another,
// speaks of it. Take, drop, eat, examine and the replies of the action rules
// share it; each handles the kinds of result in one switch.
#pragma once

#include "model/game.h"

namespace fablemoor {

enum class NounKind {
  kMissing,      // the command has no second word; "<verb> what?" was shown
  kUnknown,      // nothing bears the word
  kElsewhere,    // only rules of other places name it
  kFixtureHere,  // a rule of the current place names it
  kObject,       // an object bears it: `object`, wherever it is
};

struct NounFound {
  NounKind kind = NounKind::kUnknown;
  int object = 0;  // 1..ObjectCount for kObject, else 0
};

// The command has no second word (an empty noun, or blanks only).
bool NounMissing(const GameState& state);

// What the noun names. An object is found wherever it is; the caller decides
// what its place means. For a missing noun it prints the lower-cased verb and
// " what?".
NounFound NounLookup(Game& game);

// The reply to a word that nothing bears: "I don't know what a <noun> is.",
// with the typed noun in lower case.
void SayNounUnknown(Game& game);

}  // namespace fablemoor
