// The death sequence: the offer of a resurrection that succeeds by chance,
// then the offer of a new game or the end of the program.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Ends in the place display of place 1 (resurrected), a new game or the end.
Stage DeathSequence(Game& game);

}  // namespace fablemoor
