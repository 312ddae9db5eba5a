/*
 * Restarts play on the same Game object: the generator is seeded before anything is shown, and the
 * state is reset only after the introduction.
 */
#include "play/new_game.h"

#include <ctime>

#include "console/console.h"
#include "display/introduction.h"
#include "rules/object_placement.h"

namespace fablemoor {

namespace {

// Local time of day, so 13:05:09 gives 46800 + 300 + 9 = 47109.
std::uint32_t SecondsSinceMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// White on blue, as the title screen leaves it, with a blue border.
void ShowIntroductionScreen(const Adventure& adventure, Console& console) {
  console.SetColour(15, 1, 1);
  ShowIntroduction(adventure, console);
  console.SetColour(15);
  console.EndLine();
}

}  // namespace

Stage NewGame(Game& game) {
  const Adventure& adventure = game.adventure;
  GameState& state = game.state;
  // Checked first, so that this exit leaves the generator, screen and state untouched.
  if (adventure.Place(1, PlaceLine::kShort).empty()) return Stage::kEnd;
  game.random.Seed(game.options.seed ? *game.options.seed : SecondsSinceMidnight());
  ShowIntroductionScreen(adventure, game.console);
  state.Score = 0;
  state.TextMode = 1;
  state.TextColour = 15;
  state.CarriedCount = 0;
  // Must precede the placement below, which reads these flags to choose starting places.
  state.RuleFlag.fill(0);
  PlaceObjectsForNewGame(adventure, state);
  state.Here = 1;
  return Stage::kFullDisplay;
}

}  // namespace fablemoor
