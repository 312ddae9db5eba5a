// The player program as a user starts it: options, exit statuses and plain mode.
#include <gtest/gtest.h>

#include "player_process.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::TestAdventure;

using Outcome = testing::PlayerOutcome;
using testing::RunPlayer;

// Each row starts the program afresh and compares only the beginning of its output, so the rest of
// the usage text or the version number can change without touching the table. A seed of
// 4294967296, which is 2 to the 32nd, gets status 2 just as a negative one does, while an
// adventure that fails to load gives 1.
TEST(Program, OptionsAndExitStatuses) {
  struct Case {
    const char* arguments;
    int status;
    const char* out_starts;
  };
  const Case cases[] = {
      {"--help", 0, "Usage: fablemoor"},      {"-h", 0, "Usage: fablemoor"},
      {"--version", 0, "fablemoor "},         {"--seed", 2, ""},
      {"--seed 4294967296 X", 2, ""},         {"--seed=-1 X", 2, ""},
      {"--key 256 X", 2, ""},                 {"--bogus", 2, ""},
      {"--plain /nonexistent/X", 1, "ERROR DURING LOAD!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunPlayer(c.arguments, "");
    EXPECT_EQ(outcome.status, c.status);
    // The output is cut to the length of the expected start, ten characters for the version row.
    // Shorter output is left whole and fails the comparison.
    EXPECT_EQ(outcome.out.substr(0, std::string(c.out_starts).size()), c.out_starts);
  }
}

TEST(Program, PlainModeTranscriptReadsLikeTheScreen) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Intro({"Hello."});
  adventure.Place(1, "a hall", {"A hall."});
  const std::string name = adventure.Write(directory.Path(), "HALL");
  // No option asks for plain mode here, and the carriage return after xyzzy must not show up in
  // the echoed line.
  const Outcome outcome = RunPlayer("--seed 3 -- " + name, "xyzzy\r\nquit\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "Hello.\n\nA hall.\n\nWhat now ? xyzzy\nSorry, I dont understand you.\n\n"
            "What now ? quit\n");
  // The end of input ends the program normally.
  EXPECT_EQ(RunPlayer("--plain " + name, "").status, 0);
  // The words of the name are joined with single blanks.
  testing::WriteFile(directory.File("TWO WORDS.ADV"), testing::ReadFile(name + ".ADV"));
  EXPECT_EQ(RunPlayer("--plain " + directory.File("TWO") + " WORDS", "quit\n").out.substr(0, 6),
            "Hello.");
}

TEST(Program, PlainLoadFailureReportAndItsWait) {
  const Outcome outcome = RunPlayer("--plain /nonexistent-dir/X", "\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "ERROR DURING LOAD!\nPress space.\n");  // a missing path has no text
  TempDirectory directory;
  // This directory exists and only the file is absent, so a reason comes before the request for
  // the space bar.
  EXPECT_EQ(RunPlayer("--plain " + directory.File("X"), "").out,
            "ERROR DURING LOAD!\nFile not found - Press space.\n");
}

}  // namespace
}  // namespace fablemoor
