// SAVE and LOAD: the changing part of the game state in a plain-text
// game-state file of 525 lines.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Both take Noun as the file name (TEMP when empty) and arm the general failure trap.
Stage Save(Game& game);
Stage Load(Game& game);

}  // namespace fablemoor
