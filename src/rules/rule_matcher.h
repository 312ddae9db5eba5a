// Finds the action rule that answers a two-word command no built-in word took
// and carries out its action; when none matches, gives the reply that fits the
// noun or lets a carried object answer its own verb.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Given Verb, a non-empty Noun and VerbPrefix; ends at the turn start.
Stage MatchActionRules(Game& game);

// Rule r (1..200) belongs to the current place, or to every place when its
// first place field is 0.
bool RuleAppliesHere(const Game& game, int r);

}  // namespace fablemoor
