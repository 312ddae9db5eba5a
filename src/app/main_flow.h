// The main flow: enters one stage after another, from the new game to the end
// of the program.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Runs one stage and returns the stage it ends in.
Stage EnterStage(Game& game, Stage stage);

// Runs stages from `first` until one ends the program.
void RunStages(Game& game, Stage first);

}  // namespace fablemoor
