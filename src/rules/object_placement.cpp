/*
 * Works out where objects start from their record lines and the current rule flags, so the flags
 * must be set before either function runs.
 */
#include "rules/object_placement.h"

#include "model/conversions.h"

namespace fablemoor {

std::int16_t NewGamePlace(const Adventure& adventure, const GameState& state, int o) {
  const ObjectRecord& object = adventure.ObjectField[o];
  const auto number = [&](ObjectLine line) { return Number(object, line); };
  std::int16_t place = Nowhere;
  if (number(ObjectLine::kAppearRule) == 0) place = ToInteger(number(ObjectLine::kPlace));
  // Runs second so that a link can override the first choice; if it doesn't hold, that choice
  // stands.
  if (number(ObjectLine::kPlace) <= 0) {
    const double link = number(ObjectLine::kLinkRule);
    if (link == 0) {
      place = ToInteger(number(ObjectLine::kLinkPlace));
    } else {
      // A link to a rule outside the table never holds.
      const std::int16_t* flag = SlotOrNull(state.RuleFlag, ToInteger(link));
      // With flags all 0, a link sense of 0 puts the object at its link place at once, and a sense
      // of 1 does not.
      if (flag != nullptr && *flag == number(ObjectLine::kLinkSense))
        place = ToInteger(number(ObjectLine::kLinkPlace));
    }
  }
  return place;
}

void PlaceObjectsForNewGame(const Adventure& adventure, GameState& state) {
  for (int o = 1; o <= ObjectCount; ++o) state.ObjectPlace[o] = NewGamePlace(adventure, state, o);
}

}  // namespace fablemoor
