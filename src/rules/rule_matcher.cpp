#include "rules/rule_matcher.h"

#include "console/console.h"

namespace fablemoor {

// Temporary: until the action rules exist, no rule ever matches.
Stage MatchActionRules(Game& game) {
  game.console.WriteLine("Sorry, I dont understand you.");
  return Stage::kTurnStart;
}

}  // namespace fablemoor
