// Where an action rule belongs: the place test that the place display, the noun
// lookup and the rule matcher share.
#pragma once

#include "model/adventure_model.h"

namespace fablemoor {

// One of the rule's two place lines has the value `place`, compared as real
// numbers. A place line of 0 does not mean every place here.
inline bool RuleNamesPlace(const RuleRecord& rule, int place) {
  return Number(rule, RuleLine::kPlace) == place || Number(rule, RuleLine::kPlace2) == place;
}

// Calls visit(r) for every rule r that names `place`, lowest first: from the
// adventure's index for the places of the table, by a look at every rule for
// any other number.
template <typename Visit>
void ForEachRuleNaming(const Adventure& adventure, int place, Visit&& visit) {
  if (place >= 0 && place <= PlaceCount) {
    const auto p = static_cast<std::size_t>(place);
    for (std::size_t k = adventure.RulesNamingStart[p]; k < adventure.RulesNamingStart[p + 1]; ++k)
      visit(static_cast<int>(adventure.RulesNaming[k]));
    return;
  }
  for (int r = 1; r <= RuleCount; ++r)
    if (RuleNamesPlace(adventure.RuleField[r], place)) visit(r);
}

}  // namespace fablemoor
