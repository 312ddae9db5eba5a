// Where an action rule belongs: the place test that the place display, the noun
// lookup and the rule matcher share.
#pragma once

#include <array>
#include <string>

#include "model/adventure_model.h"
#include "model/conversions.h"

namespace fablemoor {

using RuleRecord = std::array<std::string, RuleFields + 1>;

// One of the rule's two place fields (2 and 3) has the value `place`, compared
// as real numbers. A field of 0 does not mean every place here.
inline bool RuleNamesPlace(const RuleRecord& rule, int place) {
  return NumericValue(rule[2]) == place || NumericValue(rule[3]) == place;
}

}  // namespace fablemoor
