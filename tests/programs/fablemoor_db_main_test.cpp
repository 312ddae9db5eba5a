// fablemoor-db as a user starts it: what it writes to standard output must
// arrive, or the run fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::TestAdventure;

struct ToolOutcome {
  int status;
  std::string err;
};

// Runs `fablemoor-db ARGUMENTS` through the shell with stdout sent as
// `redirect` says, and keeps its status and stderr.
ToolOutcome RunToolProgram(const TempDirectory& directory, const std::string& arguments,
                           const std::string& redirect) {
  const std::string command = "timeout 60 " + std::string(FABLEMOOR_BINARY_DIR) + "/fablemoor-db " +
                              arguments + " 2>" + directory.File("err") + " " + redirect;
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadFile(directory.File("err"))};
}

// unpack, check and --help write to stdout: a full disk or a closed stream
// ends in status 2 and the reason, where the output once vanished with
// status 0.
TEST(DatabaseToolProgram, AStandardOutputThatFailsIsAFailure) {
  TempDirectory directory;
  struct stat built {};
  if (::stat((std::string(FABLEMOOR_BINARY_DIR) + "/fablemoor-db").c_str(), &built) != 0)
    GTEST_SKIP() << "fablemoor-db is not built";
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  const std::string database = adventure.Write(directory.Path(), "HALL") + ".ADV";
  struct Case {
    const char* what;
    std::string arguments;
    const char* redirect;
    const char* reason;
  };
  const Case cases[] = {
      {"unpack to a full disk", "unpack " + database, ">/dev/full", "No space left on device"},
      {"unpack to a closed stream", "unpack " + database, ">&-", "Bad file descriptor"},
      {"check to a full disk", "check " + database, ">/dev/full", "No space left on device"},
      {"the usage to a full disk", "--help", ">/dev/full", "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolOutcome outcome = RunToolProgram(directory, c.arguments, c.redirect);
    EXPECT_EQ(outcome.status, 2);
    const std::string note = std::string("fablemoor-db: cannot write the output: ") + c.reason;
    EXPECT_NE(outcome.err.find(note + "\n"), std::string::npos) << outcome.err;
  }
  // What writes only files needs no stdout: a closed one is no failure.
  const ToolOutcome unpacked =
      RunToolProgram(directory, "unpack " + database + " -o " + directory.File("hall.fab"), ">&-");
  EXPECT_EQ(unpacked.status, 0) << unpacked.err;
  const ToolOutcome repacked = RunToolProgram(
      directory, "pack " + directory.File("hall.fab") + " -o " + directory.File("AGAIN.ADV"),
      ">&-");
  EXPECT_EQ(repacked.status, 0) << repacked.err;
  EXPECT_EQ(testing::ReadFile(directory.File("AGAIN.ADV")), testing::ReadFile(database));
}

}  // namespace
}  // namespace fablemoor
