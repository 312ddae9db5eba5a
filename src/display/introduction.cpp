/*
 * Prints the introduction's slots in order from 1, so that empty ones leave no gap.
 */
#include "display/introduction.h"

namespace fablemoor {

void ShowIntroduction(const Adventure& adventure, Console& console) {
  console.ClearScreen();
  for (int k = 1; k <= IntroLineCount; ++k)
    if (!adventure.IntroText[k].empty()) console.WriteLine(adventure.IntroText[k]);
}

}  // namespace fablemoor
