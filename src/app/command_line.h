// The program's command line: options and the adventure's name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/scramble.h"
#include "model/game.h"
#include "play/autosaved_play.h"

namespace fablemoor {

// What the game is started with.
struct StartOptions {
  std::string command_tail;  // the adventure's name as given; leading blanks are skipped
  std::uint8_t key = DefaultScrambleKey;
  GameOptions game;
  // After a command that leaves the game lost, a warning naming the undo key.
  bool warn_dead_ends = false;
  // The autosave: kept when `autosave` is set (the program entry decides for
  // its face), in `autosave_directory` ($XDG_STATE_HOME/fablemoor when empty),
  // resumed or not as `resume` says.
  bool autosave = false;
  std::string autosave_directory;
  ResumeAnswer resume = ResumeAnswer::kAsk;
  // Called with the game when play ends normally or by the end of input; lets
  // a caller (the tests) look at the final state.
  std::function<void(const Game&)> on_finish;
};

struct CommandLine {
  enum class Action { kPlay, kHelp, kVersion, kUsageError };
  Action action = Action::kPlay;
  std::string error;  // for kUsageError: what is wrong, without the last line end
  StartOptions start;
  bool plain = false;
  bool detect_key = false;                // --key auto
  std::optional<std::string> transcript;  // --transcript FILE
  std::optional<bool> autosave;           // --autosave, --no-autosave (which wins)
};

// Whether to keep an autosave: as the options say, else on for a face of the
// full screen or the page and off in plain mode.
bool WantsAutosave(const CommandLine& line, bool plain);

// `arguments` excludes the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text for --help.
std::string UsageText();

// The scramble constant to load with: the one given, or with --key auto the
// one found in the adventure's file. When the file cannot be read or no
// constant fits, the given one stays, and the load reports the failure as it
// would without --key auto.
std::uint8_t ChosenScrambleKey(const CommandLine& line);

}  // namespace fablemoor
