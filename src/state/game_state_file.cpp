#include "state/game_state_file.h"

#include "console/console.h"

namespace fablemoor {

// Temporary: until game-state files exist, SAVE and LOAD are not understood.
Stage Save(Game& game) {
  game.console.WriteLine("Sorry, I dont understand you.");
  return Stage::kTurnStart;
}

Stage Load(Game& game) {
  game.console.WriteLine("Sorry, I dont understand you.");
  return Stage::kTurnStart;
}

}  // namespace fablemoor
