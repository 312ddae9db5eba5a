// Moves the player through one of the fifteen exits of the current place: the
// one-word check, the danger of moving in the dark, blocked, missing and
// rule-gated exits, and the move itself.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Moves in direction 1..15 (North, Northwest, South, Northeast, East, Southwest,
// West, Southeast, Up, Down, Climb, Jump, In, Out, Cross). Ends in the full place
// display after a move, in the death sequence after a fatal step in the dark,
// and at the turn start after every refusal.
Stage Move(Game& game, int direction);

// The gate of an exit: open when it names no rule (0), or while the rule's
// flag has the exit's value. A rule number that names no rule never opens it.
bool ExitGateOpen(const GameState& state, int rule, int value);

}  // namespace fablemoor
