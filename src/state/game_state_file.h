// SAVE and LOAD: the changing part of the game state in a plain-text
// game-state file of 525 lines. The format is in game_state_format.h, the
// files on the host in saved_game_files.h.
#pragma once

#include <string>
#include <string_view>

#include "model/failure.h"
#include "model/game.h"
#include "state/game_state_format.h"

namespace fablemoor {

class Console;

// Both take Noun as the file name (TEMP when empty) and arm the general failure
// trap. Save ends at the turn start; Load at the full place display after a
// complete load, else at the turn start.
Stage Save(Game& game);
Stage Load(Game& game);

// The file SAVE and LOAD use for a noun: the noun, or TEMP, plus ".ADV".
std::string GameStateFileName(std::string_view noun);

// Prints the message line of a file failure code, or nothing for a code
// without one.
void ReportFileFailure(Console& console, FailureCode code);

}  // namespace fablemoor
