// EXITS: names, on one line, the directions in which the current place has an
// open exit that no rule gates.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Lists the exits by direction number; Cross is never listed. Ends at the turn start.
Stage ListExits(Game& game);

}  // namespace fablemoor
