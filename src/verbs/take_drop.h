// TAKE and DROP: move the object the typed noun names between the current
// place and the player, within the carry limit and never a fixed object.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Takes the named object lying here; ends at the turn start.
Stage Take(Game& game);

// Drops the named carried object at the current place; ends at the turn start.
Stage Drop(Game& game);

}  // namespace fablemoor
