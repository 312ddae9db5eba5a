// The files fablemoor-db reads and writes: only regular files are read, at
// once and no further than their format holds, and a file written replaces
// the old one only once it is complete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

#include "authoring/analysis/playable_adventure.h"
#include "authoring/source/database_image.h"
#include "authoring/source/source_format.h"
#include "authoring/tool/database_tool.h"
#include "database/scrambled_reader.h"
#include "expect_failure.h"
#include "model/failure.h"
#include "test_adventure.h"
#include "tool_run.h"
#include "working_directory.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::ReadFile;
using fablemoor::testing::TempDirectory;
using fablemoor::testing::WriteFile;

namespace fs = std::filesystem;

constexpr const char* kSource = "place 1\n  short: a hall.\n";

using testing::RunTool;
using testing::ToolRun;

TEST(DatabaseToolFiles, EveryInputMustBeARegularFileOfBoundedSize) {
  ::alarm(30);  // a tool that blocks or spins ends the test program
  TempDirectory directory;
  ASSERT_EQ(::mkfifo(directory.File("PIPE.ADV").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", directory.File("ZERO.ADV"));
  fs::create_symlink("/dev/zero", directory.File("zero.fab"));
  fs::create_directory(directory.File("DIR.ADV"));
  WriteFile(directory.File("BIG.ADV"), std::string(MaxDatabaseBytes + 1, '\r'));
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"unpack", directory.File("PIPE.ADV")}, "PIPE.ADV: not a regular file"},
      {{"unpack", directory.File("ZERO.ADV")}, "ZERO.ADV: not a regular file"},
      {{"unpack", directory.File("ZERO.ADV"), "--key", "250"}, "ZERO.ADV: not a regular file"},
      {{"check", directory.File("ZERO.ADV")}, "ZERO.ADV: not a regular file"},
      {{"check", directory.File("DIR.ADV")}, "DIR.ADV: not a regular file"},
      {{"pack", directory.File("zero.fab")}, "zero.fab: not a regular file"},
      {{"check", directory.File("zero.fab")}, "zero.fab: not a regular file"},
      {{"unpack", directory.File("BIG.ADV")}, "BIG.ADV: longer than 4521145 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("fablemoor-db: cannot read "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.error + "\n"), std::string::npos) << run.err;
  }
  ::alarm(0);
}

// Runs the tool in a child process that may write files of at most `limit`
// bytes; the exit status of the tool, or -1.
int RunToolWithFileLimit(const std::vector<std::string>& arguments, rlim_t limit) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    const rlimit bound{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) ::_exit(100);
    std::ostringstream out;
    std::ostringstream err;
    ::_exit(RunDatabaseTool(arguments, out, err));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(DatabaseToolFiles, AnOutputThatCannotBeWrittenWholeLeavesTheOldFile) {
  TempDirectory directory;
  WriteFile(directory.File("hall.fab"), kSource);
  ASSERT_EQ(RunTool({"pack", directory.File("hall.fab"), "-o", directory.File("HALL.ADV")}).status,
            0);
  const std::string database = ReadFile(directory.File("HALL.ADV"));
  WriteFile(directory.File("old.fab"), "# an older source\n");
  WriteFile(directory.File("OLD.ADV"), "old");
  // The new database and the new source are each longer than the limit.
  ASSERT_GT(database.size(), 1000u);
  EXPECT_EQ(RunToolWithFileLimit(
                {"pack", directory.File("hall.fab"), "-o", directory.File("OLD.ADV")}, 1000),
            2);
  EXPECT_EQ(RunToolWithFileLimit(
                {"unpack", directory.File("HALL.ADV"), "-o", directory.File("old.fab")}, 100),
            2);
  EXPECT_EQ(ReadFile(directory.File("OLD.ADV")), "old");
  EXPECT_EQ(ReadFile(directory.File("old.fab")), "# an older source\n");
  EXPECT_EQ(testing::NamesIn(directory.Path()),
            (std::set<std::string>{"HALL.ADV", "OLD.ADV", "hall.fab", "old.fab"}));
  // A link is followed, and the file it leads to replaced.
  fs::create_symlink("OLD.ADV", directory.File("LINK.ADV"));
  ASSERT_EQ(RunTool({"pack", directory.File("hall.fab"), "-o", directory.File("LINK.ADV")}).status,
            0);
  EXPECT_EQ(ReadFile(directory.File("OLD.ADV")), database);
  EXPECT_TRUE(fs::is_symlink(directory.File("LINK.ADV")));
  // What is no regular file is not replaced.
  ASSERT_EQ(::mkfifo(directory.File("PIPE.fab").c_str(), 0600), 0);
  const ToolRun to_pipe =
      RunTool({"unpack", directory.File("HALL.ADV"), "-o", directory.File("PIPE.fab")});
  EXPECT_EQ(to_pipe.status, 2);
  EXPECT_NE(to_pipe.err.find("cannot write " + directory.File("PIPE.fab") + ": not a regular file"),
            std::string::npos)
      << to_pipe.err;
  EXPECT_TRUE(fs::is_fifo(directory.File("PIPE.fab")));
}

// No command writes over the file it reads, whichever name leads to it: the
// name itself, a link, a hard link, a way through another folder (the path
// a name spelt in another case takes where the file system folds case), and
// pack's default name. Nothing at all is written then.
TEST(DatabaseToolFiles, NoOutputReplacesTheInput) {
  const std::string source =
      "place hall\n  short: a hall.\n  north: vault\nplace vault\n  short: the vault.\n"
      "finale\n  place: vault\n";
  std::string database;
  {
    TempDirectory directory;
    WriteFile(directory.File("castle.fab"), source);
    ASSERT_EQ(RunTool({"pack", directory.File("castle.fab"), "-o", directory.File("c.ADV")}).status,
              0);
    database = ReadFile(directory.File("c.ADV"));
  }
  // A dot that would draw, were it asked to.
  TempDirectory programs;
  WriteFile(programs.File("dot"), "#!/bin/sh\necho '<svg/>'\n");
  ::chmod(programs.File("dot").c_str(), 0755);
  const testing::ScopedEnvironment path("PATH", programs.Path());

  struct Case {
    std::vector<std::string> words;  // the command line; FILE is the input
    std::string output;              // the name it writes, from the folder of the input
  };
  const Case cases[] = {
      {{"pack", "castle.fab", "-o", "castle.fab"}, "castle.fab"},
      {{"pack", "castle.fab", "-o", "link.fab"}, "link.fab"},
      {{"pack", "castle.fab", "-o", "hard.fab"}, "hard.fab"},
      {{"pack", "castle.fab", "-o", "sub/../castle.fab"}, "sub/../castle.fab"},
      {{"pack", "castle.fab"}, ""},  // pack's default name, castle.ADV, a link to the source
      {{"unpack", "CASTLE.ADV", "-o", "CASTLE.ADV"}, "CASTLE.ADV"},
      {{"unpack", "CASTLE.ADV", "-o", "link.ADV"}, "link.ADV"},
      {{"unpack", "CASTLE.ADV", "-o", "hard.ADV"}, "hard.ADV"},
      {{"unpack", "CASTLE.ADV", "-o", "./sub/../CASTLE.ADV"}, "./sub/../CASTLE.ADV"},
      {{"map", "castle.fab", "-o", "castle.fab"}, "castle.fab"},
      {{"map", "castle.fab", "-o", "hard.fab"}, "hard.fab"},
      {{"map", "castle.fab", "--svg", "link.fab"}, "link.fab"},
      {{"map", "CASTLE.ADV", "--svg", "hard.ADV"}, "hard.ADV"},
      {{"map", "castle.fab", "-o", "m.dot", "--svg", "sub/../castle.fab"}, "sub/../castle.fab"},
      {{"solve", "castle.fab", "-o", "castle.fab"}, "castle.fab"},
      {{"solve", "castle.fab", "-o", "link.fab"}, "link.fab"},
      {{"solve", "CASTLE.ADV", "-o", "sub/../hard.ADV"}, "sub/../hard.ADV"},
  };
  for (const Case& c : cases) {
    TempDirectory directory;
    SCOPED_TRACE(::testing::PrintToString(c.words));
    WriteFile(directory.File("castle.fab"), source);
    WriteFile(directory.File("CASTLE.ADV"), database);
    for (const char* name : {"castle.fab", "CASTLE.ADV"}) {
      const std::string extension = fs::path(name).extension().string();
      fs::create_symlink(name, directory.File("link" + extension));
      fs::create_hard_link(directory.File(name), directory.File("hard" + extension));
    }
    fs::create_symlink("castle.fab", directory.File("castle.ADV"));
    fs::create_directory(directory.File("sub"));
    const std::set<std::string> names = testing::NamesIn(directory.Path());
    // The input by its full name, the output by the name given, from its folder.
    const testing::InDirectory inside(directory.Path());
    std::vector<std::string> arguments = c.words;
    arguments[1] = directory.File(arguments[1]);
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, 2);
    const std::string output = c.output.empty() ? directory.File("castle.ADV") : c.output;
    EXPECT_EQ(run.err, "fablemoor-db: cannot write " + output + ": it is the input file " +
                           arguments[1] + "; nothing was written\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(ReadFile(directory.File("castle.fab")) == source);
    EXPECT_TRUE(ReadFile(directory.File("CASTLE.ADV")) == database);
    EXPECT_TRUE(fs::is_symlink(directory.File("link.fab")));
    EXPECT_EQ(testing::NamesIn(directory.Path()), names);
  }

  // Nor does map draw the SVG over the DOT it writes, under any name.
  TempDirectory directory;
  WriteFile(directory.File("castle.fab"), source);
  fs::create_directory(directory.File("sub"));
  fs::create_symlink("m.out", directory.File("link.out"));
  for (const std::string& svg :
       {directory.File("m.out"), directory.File("sub/../m.out"), directory.File("link.out")}) {
    SCOPED_TRACE(svg);
    const ToolRun run =
        RunTool({"map", directory.File("castle.fab"), "-o", directory.File("m.out"), "--svg", svg});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "fablemoor-db: cannot write " + svg +
                           ": -o names that file too; nothing was written\n");
    EXPECT_FALSE(fs::exists(directory.File("m.out")));
  }
}

// The adventure the tools play is loaded from a temporary file in $TMPDIR,
// which is gone again afterwards, whether the load succeeds or fails.
TEST(DatabaseToolFiles, APlayedAdventureLeavesNoTemporaryFile) {
  TempDirectory directory;
  const testing::ScopedEnvironment temporary("TMPDIR", directory.Path());
  const PackResult packed =
      PackDatabase(ParseAdventureSource("place 1\n  short: a hall.\n  north: 2\n").image, 190);
  ASSERT_TRUE(packed.errors.empty());
  const std::unique_ptr<const Adventure> adventure = LoadPlayable(packed.bytes, 190);
  EXPECT_EQ(adventure->Place(1, PlaceLine::kShort), "a hall.");
  EXPECT_EQ(adventure->ExitTo[1][1], 2);
  EXPECT_EQ(testing::NamesIn(directory.Path()), std::set<std::string>{});
  EXPECT_EQ(testing::FailureOf([&] { LoadPlayable(packed.bytes.substr(0, 100), 190); }),
            FailureCode::kInputPastEnd);
  EXPECT_EQ(testing::FailureOf([&] { LoadPlayable(packed.bytes, 100); }), FailureCode::kBadRecord);
  EXPECT_EQ(testing::NamesIn(directory.Path()), std::set<std::string>{});
}

// The state letter and the process group of the process `pid`, from /proc.
std::pair<char, pid_t> ProcessStateOf(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // pid (name) state ppid pgrp ...: the name may hold blanks, not ')'.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  char state = '?';
  pid_t parent = 0, group = -1;
  fields >> state >> parent >> group;
  return {state, group};
}

pid_t ProcessGroupOf(pid_t pid) {
  return ProcessStateOf(pid).second;
}

// Stopping map while dot draws, by any of the signals that end it, stops dot
// too: dot runs in a process group of its own, is gone once map has ended,
// and so is the temporary file, in $TMPDIR, that handed it the graph. The
// terminal's stop pauses dot with map, and continuing map continues dot. The
// waits are bounded by the alarm, which ends a test program that hangs.
TEST(DatabaseToolFiles, AStoppedMapStopsDotAndLeavesNoTemporaryFile) {
  ::alarm(120);
  TempDirectory directory, programs, temporary;
  WriteFile(directory.File("hall.fab"), kSource);
  WriteFile(programs.File("dot"),
            "#!/bin/sh\n/bin/readlink /proc/$$/fd/0 >" + directory.File("input") + "\necho $$ >" +
                directory.File("pid.part") + "\n/bin/mv " + directory.File("pid.part") + " " +
                directory.File("pid") + "\nexec /bin/sleep 600\n");
  ::chmod(programs.File("dot").c_str(), 0755);
  const std::string tool = std::string(FABLEMOOR_BINARY_DIR) + "/fablemoor-db";
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal_number));
    fs::remove(directory.File("pid"));
    const pid_t map = ::fork();
    ASSERT_GE(map, 0);
    if (map == 0) {
      // A process group of its own, whose parent (this test) is in another
      // group of the session: the host takes a stop signal only in a group
      // that is not orphaned, and the test may run in one that is (started
      // from a shell that has gone). Its output goes nowhere, so that a map
      // left behind by a test that failed holds no pipe of the test runner.
      ::setpgid(0, 0);
      const int nowhere = ::open("/dev/null", O_WRONLY);
      ::dup2(nowhere, STDOUT_FILENO);
      ::dup2(nowhere, STDERR_FILENO);
      for (const int stop : {SIGTERM, SIGINT, SIGHUP, SIGTSTP}) ::signal(stop, SIG_DFL);
      ::setenv("PATH", programs.Path().c_str(), 1);
      ::setenv("TMPDIR", temporary.Path().c_str(), 1);
      ::execl(tool.c_str(), tool.c_str(), "map", directory.File("hall.fab").c_str(), "--svg",
              directory.File("hall.svg").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    while (!fs::exists(directory.File("pid"))) ::usleep(10000);
    const pid_t dot = std::stoi(ReadFile(directory.File("pid")));
    EXPECT_EQ(ProcessGroupOf(dot), dot);
    EXPECT_NE(ProcessGroupOf(dot), ProcessGroupOf(map));
    std::string input = ReadFile(directory.File("input"));
    int status = 0;
    if (signal_number == SIGTERM) {
      ASSERT_EQ(::kill(map, SIGTSTP), 0);
      ASSERT_EQ(::waitpid(map, &status, WUNTRACED), map);
      EXPECT_TRUE(WIFSTOPPED(status)) << status;
      while (ProcessStateOf(dot).first != 'T') ::usleep(10000);
      ASSERT_EQ(::kill(map, SIGCONT), 0);
      while (ProcessStateOf(dot).first == 'T') ::usleep(10000);
    }
    ASSERT_EQ(::kill(map, signal_number), 0);
    ASSERT_EQ(::waitpid(map, &status, 0), map);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    const bool dot_left = ::kill(dot, 0) == 0;
    EXPECT_FALSE(dot_left) << "dot is still running";
    if (dot_left) ::kill(dot, SIGKILL);
    EXPECT_TRUE(input.starts_with(temporary.Path() + "/fablemoor-map-")) << input;
    input = input.substr(0, input.find_first_of(" \n"));
    EXPECT_FALSE(fs::exists(input)) << input;
    fs::remove(input);
    EXPECT_TRUE(fs::is_empty(temporary.Path()));
    EXPECT_FALSE(fs::exists(directory.File("hall.svg")));
  }
  ::alarm(0);
}

}  // namespace
}  // namespace fablemoor::authoring
