// The built-in command words, tried in one fixed order; the first that matches
// hands the command to its handler. A two-word command that matches none goes
// to the adventure's action rules; a one-word command is not understood.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Dispatches the split command (Verb, Noun, VerbPrefix); returns the next stage.
Stage Dispatch(Game& game);

}  // namespace fablemoor
