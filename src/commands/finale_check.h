// Decides whether the adventure is won: the goal place, the goal object carried
// and the goal rule done. When it is, shows the finale and waits for a key.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Sets GameWon to 0, or to 1 after showing the finale and reading a key.
void FinaleCheck(Game& game);

}  // namespace fablemoor
