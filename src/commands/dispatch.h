// The built-in command words, tried in a fixed order; the first that matches
// hands the command to its handler.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Dispatches the split command (Verb, Noun, VerbPrefix); returns the next stage.
Stage Dispatch(Game& game);

}  // namespace fablemoor
