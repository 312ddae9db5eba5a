/*
 * Builds one shell command line around the player program, runs it through popen and gathers the
 * results. The input and stderr pass through files in a temporary directory that lasts for the
 * call, while stdout is read from the pipe. The exit status comes from pclose, or from a status
 * file when stdout feeds another command.
 */
#include "player_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "test_adventure.h"

namespace fablemoor::testing {

PlayerOutcome RunPlayer(const std::string& arguments, const std::string& input,
                        const PlayerShell& shell) {
  TempDirectory directory;
  WriteFile(directory.File("input"), input);
  std::string command = shell.setup.empty() ? "" : shell.setup + "; ";
  if (!shell.in_command.empty()) command += shell.in_command + " | ";
  // Inside a pipeline the status comes back through a file.
  const bool piped_out = !shell.out_command.empty();
  // The exec runs timeout in place of the shell that would wait for it; the braces keep the later
  // echo of $? in the same pipeline stage as the program.
  command += piped_out ? "{ " : "exec ";
  command += "timeout 60 " + std::string(FABLEMOOR_BINARY_DIR) + "/fablemoor " + arguments + " 2>" +
             directory.File("err");
  // A redirection would override the pipe from in_command, so stdin is redirected only without
  // one.
  if (shell.in_command.empty())
    command += " <" + (shell.in_from.empty() ? directory.File("input") : shell.in_from);
  if (!shell.out_to.empty()) command += " >" + shell.out_to;
  if (piped_out) command += "; echo $? >" + directory.File("status") + "; } | " + shell.out_command;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "could not start: " << command;
    return {-1, "", ""};
  }
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  // A shell ended by a signal has no exit status and gives -1.
  int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (piped_out) exit_status = std::atoi(ReadFile(directory.File("status")).c_str());
  const PlayerOutcome outcome{exit_status, out, ReadFile(directory.File("err"))};
  // The statuses of a program that could not be started, or that was stopped
  // after a minute.
  if (outcome.status == 126 || outcome.status == 127)
    ADD_FAILURE() << "the player program did not start: " << command << "\n" << outcome.err;
  if (outcome.status == 124)
    ADD_FAILURE() << "the player program was still running after a minute: " << command << "\n"
                  << out;
  return outcome;
}

}  // namespace fablemoor::testing
