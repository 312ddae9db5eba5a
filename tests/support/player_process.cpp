#include "player_process.h"

#include <sys/wait.h>

#include <cstdio>

#include "test_adventure.h"

namespace fablemoor::testing {

PlayerOutcome RunPlayer(const std::string& arguments, const std::string& input,
                        const PlayerShell& shell) {
  TempDirectory directory;
  WriteFile(directory.File("input"), input);
  std::string command = shell.setup.empty() ? "" : shell.setup + "; ";
  if (!shell.in_command.empty()) command += shell.in_command + " | ";
  command += "exec timeout 60 " + std::string(FABLEMOOR_BINARY_DIR) + "/fablemoor " + arguments +
             " 2>" + directory.File("err");
  if (shell.in_command.empty())
    command += " <" + (shell.in_from.empty() ? directory.File("input") : shell.in_from);
  if (!shell.out_to.empty()) command += " >" + shell.out_to;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ReadFile(directory.File("err"))};
}

}  // namespace fablemoor::testing
