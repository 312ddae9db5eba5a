// Starts the built player program as a user would, for tests of its command
// line, exit statuses and plain-mode output.
#pragma once

#include <string>

namespace fablemoor::testing {

struct PlayerOutcome {
  int status;       // the exit status, or -1 when the program did not exit
  std::string out;  // everything it wrote to stdout
  std::string err;  // everything it wrote to stderr
};

// How the shell starts the program besides its arguments and input.
struct PlayerShell {
  std::string setup;        // shell commands run first, such as "ulimit -f 2"
  std::string out_to;       // a file stdout goes to instead of the outcome
  std::string in_from;      // a file stdin comes from instead of the input
  std::string in_command;   // a shell command whose output is stdin instead
  std::string out_command;  // a shell command whose input is stdout instead of the outcome
};

// Runs `fablemoor ARGUMENTS` with `input` on stdin. A program that cannot be
// started, or that is still running after a minute and is stopped, is a test
// failure that names the command.
PlayerOutcome RunPlayer(const std::string& arguments, const std::string& input,
                        const PlayerShell& shell = {});

}  // namespace fablemoor::testing
