// Start-up: takes the adventure's name, shows the title screen while the
// adventure database loads, reports a failed load, and plays.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "app/adventure_name.h"
#include "console/console.h"
#include "database/scramble.h"
#include "model/game.h"

namespace fablemoor {

struct StartOptions {
  std::string command_tail;  // the adventure's name as given; leading blanks are skipped
  std::uint8_t key = DefaultScrambleKey;
  bool show_title = true;
  // After a command that leaves the game lost, a warning naming the undo key.
  bool warn_dead_ends = false;
  // How long the title screen stays at least, from when it appears, unless a
  // key is pressed (the key goes no further). Nothing is waited for at 0.
  std::chrono::milliseconds title_hold{0};
  GameOptions game;
  // Called with the file the adventure was loaded from once it has loaded,
  // before play begins (the transcript file is opened then); what it raises
  // leaves RunAdventure.
  std::function<void(const std::string& path)> on_loaded;
  // Called with the game when play ends normally or by the end of input; lets
  // a caller (the tests) look at the final state.
  std::function<void(const Game&)> on_finish;
  // Takes the one-line note on a failed load (file and reason); without it
  // the note goes to standard error at once. The full-screen face keeps it
  // until the terminal is restored.
  std::function<void(std::string note)> on_load_failure_note;
};

// Plays the adventure to its end and returns the exit status: 0 for every
// normal end (and for the end of input), 1 after the load failure report,
// which also names the file and the reason on standard error. A failure that
// no trap takes after loading leaves as a Failure.
int RunAdventure(const StartOptions& options, Console& console);

}  // namespace fablemoor
