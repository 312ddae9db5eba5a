/*
 * Prints a number as one item, in the form ScreenNumber gives.
 */
#include "console/console.h"

#include "model/conversions.h"

namespace fablemoor {

void Console::WriteNumber(int value) { WriteItem(ScreenNumber(value)); }

}  // namespace fablemoor
