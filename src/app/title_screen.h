// The title screen shown while the adventure loads: a diagonal pattern of the
// product name in dark grey on black, with a blue box and a blinking "Loading".
#pragma once

#include "console/console.h"

namespace fablemoor {

// Leaves white on blue in force and the cursor at column 1 of row 17.
void ShowTitleScreen(Console& console);

}  // namespace fablemoor
