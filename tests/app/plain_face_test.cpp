// The plain face on the process's own standard output: what the game writes
// arrives whole, and output that cannot be written, or no standard output at
// all, stops the game with the host's reason. Each case runs in a child
// process, whose standard output the test may take away.
#include "app/plain_face.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "console/console.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::ReadFile;
using testing::TempDirectory;

// What a child that set up its standard output with `setup`, then wrote one
// line through a plain face and checked it, reported in `report`: "ok", or
// the reason OutputFailed gave.
std::string WriteThroughPlainFace(const std::function<void()>& setup, const std::string& report) {
  const pid_t child = ::fork();
  if (child == 0) {
    setup();
    std::string outcome = "ok";
    try {
      PlainFace face;
      face.GameConsole().WriteItem("Hello");
      face.GameConsole().EndLine();
      face.CheckOutput();
      // Standard output is a file again whatever the face found there.
      if (::fcntl(STDOUT_FILENO, F_GETFD) < 0) outcome = "standard output left closed";
    } catch (const OutputFailed& failed) {
      outcome = failed.what();
    }
    const int fd = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written = fd >= 0 && ::write(fd, outcome.data(), outcome.size()) ==
                                        static_cast<ssize_t>(outcome.size());
    ::_exit(written ? 0 : 2);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return ReadFile(report);
}

TEST(PlainFace, WritesTheGameToStandardOutputAndStopsWhenItCannot) {
  TempDirectory directory;
  const std::string out = directory.File("out");
  const auto to = [](const std::string& path) {
    return [path] {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, STDOUT_FILENO);
      ::close(fd);
    };
  };
  EXPECT_EQ(WriteThroughPlainFace(to(out), directory.File("report")), "ok");
  EXPECT_EQ(ReadFile(out), "Hello\n");
  EXPECT_EQ(WriteThroughPlainFace(to("/dev/full"), directory.File("report")),
            std::strerror(ENOSPC));
  EXPECT_EQ(WriteThroughPlainFace([] { ::close(STDOUT_FILENO); }, directory.File("report")),
            std::strerror(EBADF));
}

}  // namespace
}  // namespace fablemoor
