// Starts the built player program as a user would, for tests of its command
// line, exit statuses and plain-mode output.
#pragma once

#include <string>

namespace fablemoor::testing {

struct PlayerOutcome {
  int status;       // the exit status, or -1 when the program did not exit
  std::string out;  // everything it wrote to stdout
};

// Runs `fablemoor ARGUMENTS` with `input` on stdin; stderr is discarded.
PlayerOutcome RunPlayer(const std::string& arguments, const std::string& input);

}  // namespace fablemoor::testing
