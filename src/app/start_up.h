// Start-up, the one body every face plays through: shows the title screen
// while the adventure's database loads, opens the transcript, reports a failed
// load, plays, and reports how the game ended, all on the face it is given.
#pragma once

#include "app/command_line.h"
#include "console/face.h"

namespace fablemoor {

// Plays the adventure `line` names on `face` to its end and returns the exit
// status: 0 for every normal end (and for the end of input); 1 after the load
// failure report, which also notes the file and the reason, after a failure
// no trap takes, when the input cannot be read, when the face's output or the
// transcript cannot be written, and after an internal error; 130 when the
// player interrupted it. Every reason goes to the face's notes; nothing
// leaves but the status.
int PlayAdventure(Face& face, const CommandLine& line);

}  // namespace fablemoor
