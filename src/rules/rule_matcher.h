// Finds the action rule that answers a two-word command no built-in word took
// and carries out its action; when none matches, gives the reply that fits the
// noun or lets a carried object answer its own verb.
#pragma once

#include <string_view>

#include "model/game.h"

namespace fablemoor {

// Given Verb, a non-empty Noun and VerbPrefix; ends at the turn start.
Stage MatchActionRules(Game& game);

// Rule r (1..200) belongs to the current place, or to every place when its
// first place field is 0.
bool RuleAppliesHere(const Game& game, int r);

// A command names the action: the typed verb prefix (four characters,
// blank-padded) and the typed noun cut to four characters equal the action's
// verb and noun lines upper-cased and cut to four characters. A line shorter
// than four characters is not padded, so a three-letter verb line never
// matches, and an empty noun line never does.
bool ActionNamed(const RuleRecord& rule, const RuleAction& action, std::string_view verb_prefix,
                 std::string_view noun);

}  // namespace fablemoor
