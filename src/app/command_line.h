// The program's command line: options and the adventure's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/start_up.h"

namespace fablemoor {

struct CommandLine {
  enum class Action { kPlay, kHelp, kVersion, kUsageError };
  Action action = Action::kPlay;
  std::string error;  // for kUsageError: what is wrong, without the last line end
  StartOptions start;
  bool plain = false;
  bool detect_key = false;                // --key auto
  std::optional<std::string> transcript;  // --transcript FILE
};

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
