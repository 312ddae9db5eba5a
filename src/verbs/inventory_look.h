// The inventory and LOOK: the list of carried objects, and the short
// description of the current place followed by what lies there.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Lists the carried objects in slot order; ends at the turn start.
Stage Inventory(Game& game);

// The short description line, then the listing stage of the place display.
// It neither marks the place visited nor scores.
Stage Look(Game& game);

}  // namespace fablemoor
