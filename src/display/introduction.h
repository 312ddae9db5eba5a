// The adventure's introduction on a cleared screen: shown by a new game and by
// the INSTRUCTIONS command.
#pragma once

#include "console/console.h"
#include "model/adventure_model.h"

namespace fablemoor {

// Clears the screen and writes the introduction's lines, skipping empty ones,
// in the colours in force.
void ShowIntroduction(const Adventure& adventure, Console& console);

}  // namespace fablemoor
