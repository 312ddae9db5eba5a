/*
 * Turns a direction into a change of place, a refusal or a death. The checks run in a fixed order:
 * extra word, darkness, exit number, then gate; the state's place fields change only once all have
 * passed.
 */
#include "verbs/movement.h"

#include "console/console.h"
#include "display/place_display.h"
#include "lookup/place_index.h"

namespace fablemoor {

namespace {

// Every direction command in an unlit dark place kills when the draw exceeds this.
constexpr double kDarkSurvival = 0.3;

}  // namespace

bool ExitGateOpen(const GameState& state, int rule, int value) {
  if (rule == 0) return true;
  const std::int16_t* flag = SlotOrNull(state.RuleFlag, rule);
  return flag != nullptr && *flag == value;
}

Stage Move(Game& game, int direction) {
  GameState& state = game.state;
  Console& console = game.console;
  if (!state.Noun.empty()) {
    console.WriteLine("Directions need only one word, up, down climb etc.");
    return Stage::kTurnStart;
  }
  if (DarkWithoutLight(game)) {
    console.WriteLine("Moving around in the dark is very dangerous!");
    // The draw comes before the exit is looked at, so even a direction with no exit can kill; a
    // survivor goes on to the checks below.
    if (game.random.DrawAbove(kDarkSurvival)) return Stage::kDeath;
  }
  const int here = PlaceIndex(state.Here);
  const int to = game.adventure.ExitTo[here][direction];
  if (to < 0 || to > PlaceCount) {
    console.WriteLine("The way is blocked.");
    return Stage::kTurnStart;
  }
  if (to == 0) {
    console.WriteLine("You cannot move in that direction.");
    return Stage::kTurnStart;
  }
  if (!ExitGateOpen(state, game.adventure.ExitRule[here][direction],
                    game.adventure.ExitRuleValue[here][direction])) {
    console.WriteLine("You cannot move in that direction....yet!");
    return Stage::kTurnStart;
  }
  // Saved before Here is overwritten, or the place just left would be lost.
  state.PreviousPlace = state.Here;
  state.Here = static_cast<std::int16_t>(to);
  return Stage::kFullDisplay;
}

}  // namespace fablemoor
