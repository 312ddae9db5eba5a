// Where an action rule belongs: the place test that the place display, the noun
// lookup and the rule matcher share.
#pragma once

#include "model/adventure_model.h"
#include "model/conversions.h"

namespace fablemoor {

// One of the rule's two place lines has the value `place`, compared as real
// numbers. A place line of 0 does not mean every place here.
inline bool RuleNamesPlace(const RuleRecord& rule, int place) {
  return NumericValue(Field(rule, RuleLine::kPlace)) == place ||
         NumericValue(Field(rule, RuleLine::kPlace2)) == place;
}

}  // namespace fablemoor
