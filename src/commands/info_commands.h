// The small built-in commands that show fixed texts or change a setting of the
// running game: the help screen, the introduction again, the place's hint
// lines, the score, the description length and the text colour.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Every command here ends at the turn start.
Stage HelpScreen(Game& game);
// Clears the screen and shows the introduction without its empty lines.
Stage IntroductionScreen(Game& game);
// The two hint lines of the current place, or the reply that there are none.
Stage HintLines(Game& game);
Stage ShowScore(Game& game);
// *TEXT n: 1 full descriptions, 2 short ones, 3 full on the first visit only.
Stage SetDescriptionLength(Game& game);
// *COLOUR n or *COL n: the colour 1..15 of descriptions and replies.
Stage SetTextColour(Game& game);

}  // namespace fablemoor
