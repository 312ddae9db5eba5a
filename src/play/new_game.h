// The new-game sequence: the introduction on the blue screen, a fresh game
// state with the objects at their starting places, then place 1 described.
#pragma once

#include "model/game.h"
#include "rules/object_placement.h"

namespace fablemoor {

// Ends the program at once when place 1 has no short description; otherwise
// ends in the full place display.
Stage NewGame(Game& game);

}  // namespace fablemoor
