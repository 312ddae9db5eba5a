// The player in a terminal that goes away: hung up with SIGHUP ignored (as
// under nohup) it ends with a note and status 1, wherever it was waiting;
// otherwise the hang-up ends it as the signal does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "test_adventure.h"

namespace fablemoor {
namespace {

using Clock = std::chrono::steady_clock;

struct Ending {
  int status = -1;  // the exit status, or -1
  int signal = 0;   // the signal that ended it, or 0
  std::string err;
};

// Starts the full-screen player on the demo in a new 80x25 pseudo-terminal,
// reads what it shows for `before_hang_up`, then closes the terminal's other
// end and waits for the player to end.
Ending HangUpAfter(std::chrono::milliseconds before_hang_up, bool ignore_hang_up) {
  testing::TempDirectory directory;
  const std::string err = directory.File("err");
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child < 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  if (child == 0) {
    ::signal(SIGHUP, ignore_hang_up ? SIG_IGN : SIG_DFL);
    const int err_file = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err_file, STDERR_FILENO);
    ::setenv("TERM", "xterm", 1);
    const std::string player = std::string(FABLEMOOR_BINARY_DIR) + "/fablemoor";
    const std::string demo = std::string(FABLEMOOR_BINARY_DIR) + "/adventures/DEMO";
    ::execl(player.c_str(), "fablemoor", demo.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string shown;
  const Clock::time_point hang_up = Clock::now() + before_hang_up;
  for (Clock::time_point now; (now = Clock::now()) < hang_up || shown.empty();) {
    pollfd output{terminal, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(hang_up - now);
    if (::poll(&output, 1, std::max<int>(static_cast<int>(left.count()), 10)) <= 0) continue;
    char buffer[4096];
    const ssize_t count = ::read(terminal, buffer, sizeof buffer);
    if (count <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(count));
    if (Clock::now() > hang_up + std::chrono::seconds(10)) break;
  }
  ::close(terminal);
  Ending ending;
  int status = 0;
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > give_up) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "the player was still running 10 s after its terminal had gone";
      return ending;
    }
    ::usleep(10000);
  }
  EXPECT_FALSE(shown.empty()) << "the player showed nothing before the hang-up";
  if (WIFEXITED(status)) ending.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  ending.err = testing::ReadFile(err);
  return ending;
}

TEST(Program, ATerminalThatHasGoneEndsThePlayerWithANoteWhereverItWaits) {
  struct Case {
    const char* moment;
    std::chrono::milliseconds before_hang_up;
  };
  const Case cases[] = {
      {"at the title", std::chrono::milliseconds(0)},
      {"in play, after the title's second", std::chrono::milliseconds(1500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    const Ending ending = HangUpAfter(c.before_hang_up, /*ignore_hang_up=*/true);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.err, "fablemoor: the terminal has gone\n");
  }
}

TEST(Program, AHangUpThatIsNotIgnoredEndsThePlayerAsTheSignalDoes) {
  const Ending ending = HangUpAfter(std::chrono::milliseconds(300), /*ignore_hang_up=*/false);
  EXPECT_EQ(ending.signal, SIGHUP);
  EXPECT_EQ(ending.err, "");
}

}  // namespace
}  // namespace fablemoor
