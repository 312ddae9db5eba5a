// EXAMINE and EAT: show the examine texts of the object the typed noun names,
// or consume a carried edible object.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Shows the examine texts of an object carried or lying here; ends at the turn start.
Stage Examine(Game& game);

// Eats a carried object whose kind letter is A; ends at the turn start.
Stage Eat(Game& game);

}  // namespace fablemoor
