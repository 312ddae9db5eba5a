// The player program as a user starts it: options, exit statuses and plain mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/command_line.h"
#include "model/failure.h"
#include "player_process.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::TestAdventure;

using Outcome = testing::PlayerOutcome;
using testing::RunPlayer;

namespace fs = std::filesystem;

TEST(Program, OptionsAndExitStatuses) {
  struct Case {
    const char* arguments;
    int status;
    const char* out_starts;
  };
  const Case cases[] = {
      {"--help", 0, "Usage: fablemoor"},
      {"-h", 0, "Usage: fablemoor"},
      {"--version", 0, "fablemoor "},
      {"--seed", 2, ""},
      {"--seed 4294967296 X", 2, ""},
      {"--seed=-1 X", 2, ""},
      {"--key 256 X", 2, ""},
      {"--bogus", 2, ""},
      {"--plain=yes X", 2, ""},
      {"--version=2", 2, ""},
      {"--plain /nonexistent/X", 1, "ERROR DURING LOAD!\n"},
      {"--plain -", 1, "ERROR DURING LOAD!\nFile not found - "},  // a lone - is a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunPlayer(c.arguments, "");
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out.substr(0, std::string(c.out_starts).size()), c.out_starts);
  }
}

TEST(Program, PlainModeTranscriptReadsLikeTheScreen) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Intro({"Hello."});
  adventure.Place(1, "a hall", {"A hall."});
  const std::string name = adventure.Write(directory.Path(), "HALL");
  const Outcome outcome = RunPlayer("--seed 3 -- " + name, "xyzzy\r\nquit\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "Hello.\n\nA hall.\n\nWhat now ? xyzzy\nSorry, I dont understand you.\n\n"
            "What now ? quit\n");
  // The end of input ends the program normally.
  EXPECT_EQ(RunPlayer("--plain " + name, "").status, 0);
  // A name in another case plays the file of that name.
  EXPECT_EQ(RunPlayer("--plain " + directory.File("hall"), "quit\n").out,
            "Hello.\n\nA hall.\n\nWhat now ? quit\n");
  // The words of the name are joined with single blanks.
  testing::WriteFile(directory.File("TWO WORDS.ADV"), testing::ReadFile(name + ".ADV"));
  EXPECT_EQ(RunPlayer("--plain " + directory.File("TWO") + " WORDS", "quit\n").out.substr(0, 6),
            "Hello.");
}

// The highest values of --seed and --key are taken. Seed 4294967295 draws
// 0.097632 first: the move in the dark is survived.
TEST(Program, TheHighestSeedAndKeyAreTaken) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "in a cave", {"A cave."}).Dark();
  const std::string name = adventure.Write(directory.Path(), "CAVE", 255);
  for (const char* seed : {"--seed 4294967295", "--seed=4294967295", "-s 4294967295"}) {
    SCOPED_TRACE(seed);
    const Outcome outcome = RunPlayer(std::string("--plain --key 255 ") + seed + " " + name, "w\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out,
              "\nIt is dark here\n\nWhat now ? w\nMoving around in the dark is very dangerous!\n"
              "You cannot move in that direction.\n\nWhat now ? ");
  }
}

TEST(Program, PlainLoadFailureReportAndItsWait) {
  const Outcome outcome = RunPlayer("--plain /nonexistent-dir/X", "\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "ERROR DURING LOAD!\nPress space.\n");  // a missing path has no text
  TempDirectory directory;
  EXPECT_EQ(RunPlayer("--plain " + directory.File("X"), "").out,
            "ERROR DURING LOAD!\nFile not found - Press space.\n");
}

TEST(Program, TheTranscriptNeverReplacesTheAdventureNorWhatIsNoRegularFile) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  const std::string name = adventure.Write(directory.Path(), "HALL");
  const std::string database = testing::ReadFile(name + ".ADV");
  fs::create_symlink("HALL.ADV", directory.File("SYMBOL.ADV"));
  fs::create_hard_link(name + ".ADV", directory.File("LINKED.ADV"));
  ASSERT_EQ(::mkfifo(directory.File("pipe").c_str(), 0600), 0);
  for (const std::string& target :
       {name + ".ADV", directory.File("SYMBOL.ADV"), directory.File("LINKED.ADV"),
        directory.File("pipe"), std::string("/dev/full"), directory.Path()}) {
    SCOPED_TRACE(target);
    const Outcome outcome = RunPlayer("--plain --transcript " + target + " " + name, "quit\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err.find("fablemoor: cannot write the transcript " + target + ": "), 0u)
        << outcome.err;
    EXPECT_EQ(testing::ReadFile(name + ".ADV"), database);
  }
  EXPECT_TRUE(fs::is_fifo(directory.File("pipe")));
  // The adventure's file as the name found it, in another case.
  EXPECT_EQ(
      RunPlayer("--plain --transcript " + name + ".ADV " + directory.File("hall"), "quit\n").status,
      1);
  EXPECT_EQ(testing::ReadFile(name + ".ADV"), database);
  // The transcript is opened only once the adventure has loaded: a failed load
  // leaves an existing file as it was and creates none.
  testing::WriteFile(directory.File("old.txt"), "old");
  EXPECT_EQ(
      RunPlayer("--plain --transcript " + directory.File("old.txt") + " " + directory.File("NONE"),
                "")
          .status,
      1);
  EXPECT_EQ(
      RunPlayer("--plain --transcript " + directory.File("new.txt") + " " + directory.File("NONE"),
                "")
          .status,
      1);
  EXPECT_EQ(testing::ReadFile(directory.File("old.txt")), "old");
  EXPECT_FALSE(fs::exists(directory.File("new.txt")));
  // A new file is created, an old one replaced from its start.
  const Outcome played =
      RunPlayer("--plain --transcript " + directory.File("old.txt") + " " + name, "quit\n");
  EXPECT_EQ(played.status, 0);
  EXPECT_EQ(played.out, "\nA hall.\n\nWhat now ? quit\n");
  EXPECT_EQ(testing::ReadFile(directory.File("old.txt")), played.out);
}

// A transcript or stdout that fails to take the output (a full disk, a file
// size limit) is named on stderr and the exit status is 1; the game plays on.
TEST(Program, AnOutputThatCannotBeWrittenMakesTheStatusOne) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  const std::string name = adventure.Write(directory.Path(), "HALL");
  std::string input;
  for (int turn = 0; turn < 100; ++turn) input += "look\n";
  input += "score\nquit\n";
  const std::string transcript = directory.File("t.txt");
  // Files of at most 1024 bytes, and no signal when one would grow past that.
  const Outcome limited = RunPlayer("--plain --transcript " + transcript + " " + name, input,
                                    {.setup = "trap '' XFSZ; ulimit -f 2",
                                     .out_to = "",
                                     .in_from = "",
                                     .in_command = "",
                                     .out_command = ""});
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.err,
            "fablemoor: cannot write the transcript " + transcript + ": File too large\n");
  EXPECT_NE(limited.out.find("What now ? score\n"), std::string::npos);  // played to the end
  EXPECT_EQ(fs::file_size(transcript), 1024u);
  EXPECT_EQ(limited.out.substr(0, 1024), testing::ReadFile(transcript));

  const Outcome full = RunPlayer(
      "--plain " + name, input,
      {.setup = "", .out_to = "/dev/full", .in_from = "", .in_command = "", .out_command = ""});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "fablemoor: cannot write the output: No space left on device\n");
  EXPECT_EQ(
      RunPlayer(
          "--plain " + name, input,
          {.setup = "", .out_to = "/dev/null", .in_from = "", .in_command = "", .out_command = ""})
          .status,
      0);
}

// Standard output that cannot be written ends the game at once, with status 1
// and the reason, however much input would follow: a game never plays on
// unseen. (The harness stops a program that runs on, which fails the test.)
TEST(Program, AStandardOutputThatFailsEndsTheGameAtOnce) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  const std::string name = adventure.Write(directory.Path(), "HALL");
  struct Case {
    const char* what;
    testing::PlayerShell shell;
    const char* reason;
  };
  const Case cases[] = {
      {"closed",
       {.setup = "", .out_to = "&-", .in_from = "", .in_command = "yes look", .out_command = ""},
       "Bad file descriptor"},
      {"a full disk",
       {.setup = "",
        .out_to = "/dev/full",
        .in_from = "",
        .in_command = "yes look",
        .out_command = ""},
       "No space left on device"},
      {"a pipe whose reader has gone, with SIGPIPE ignored",
       {.setup = "trap '' PIPE",
        .out_to = "",
        .in_from = "",
        .in_command = "yes look 2>/dev/null",
        .out_command = "true"},
       "Broken pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = RunPlayer("--plain " + name, "", c.shell);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, std::string("fablemoor: cannot write the output: ") + c.reason + "\n");
  }
}

// The usage and the version must reach stdout too: a full disk or a closed
// stream is status 1 with the reason, where it once was a silent 0.
TEST(Program, AUsageOrVersionThatCannotBeWrittenFails) {
  struct Case {
    const char* arguments;
    const char* out_to;
    const char* reason;
  };
  const Case cases[] = {
      {"--help", "/dev/full", "No space left on device"},
      {"--version", "/dev/full", "No space left on device"},
      {"--version", "&-", "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments) + " >" + c.out_to);
    const Outcome outcome = RunPlayer(
        c.arguments, "",
        {.setup = "", .out_to = c.out_to, .in_from = "", .in_command = "", .out_command = ""});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, std::string("fablemoor: cannot write the output: ") + c.reason + "\n");
  }
}

// Plain mode keeps what the line editor would of a line, whatever its length,
// without taking memory for the rest.
TEST(Program, PlainInputLinesOfAnyLengthTakeNoMoreMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  const std::string name = adventure.Write(directory.Path(), "HALL");
  // A line of 100 MB, with 60 MB of address space for the whole program.
  const Outcome outcome =
      RunPlayer("--plain " + name, "",
                {.setup = "ulimit -v 60000",
                 .out_to = "",
                 .in_from = "",
                 .in_command = "{ head -c 100000000 /dev/zero | tr '\\0' x; printf '\\nquit\\n'; }",
                 .out_command = ""});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The first 255 characters, echoed in rows of 80 after the prompt.
  const std::string kept = "What now ? " + std::string(69, 'x') + "\n" + std::string(80, 'x') +
                           "\n" + std::string(80, 'x') + "\n" + std::string(26, 'x') + "\n";
  EXPECT_NE(outcome.out.find(kept), std::string::npos) << outcome.out.substr(0, 500);
  EXPECT_EQ(outcome.out.substr(outcome.out.size() - 16), "What now ? quit\n");
}

TEST(Program, AnInputThatCannotBeReadIsNoNormalEnd) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  const std::string name = adventure.Write(directory.Path(), "HALL");
  const Outcome outcome = RunPlayer("--plain " + name, "",
                                    {.setup = "",
                                     .out_to = "",
                                     .in_from = directory.Path(),
                                     .in_command = "",
                                     .out_command = ""});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "fablemoor: cannot read the input: Is a directory\n");
  EXPECT_EQ(outcome.out, "\nA hall.\n\nWhat now ? ");
}

TEST(Program, ALoadFailureNamesTheFileAndTheReasonOnStandardError) {
  TempDirectory directory;
  EXPECT_EQ(
      RunPlayer("--plain " + directory.File("castle"), "").err,
      "fablemoor: cannot open '" + directory.File("castle.ADV") + "': No such file or directory\n");
  // A file that opens but does not load is named with what is wrong with it.
  testing::WriteFile(directory.File("SHORT.ADV"), "header\r\n");
  EXPECT_EQ(RunPlayer("--plain " + directory.File("SHORT"), "").err,
            "fablemoor: cannot load '" + directory.File("SHORT.ADV") +
                "': " + std::string(FailureName(FailureCode::kInputPastEnd)) + "\n");
  // One scrambled with another constant says which, and how to play it.
  TestAdventure other;
  other.Place(1, "a hall", {"A hall."});
  const std::string keyed = other.Write(directory.Path(), "KEYED", 200);
  EXPECT_EQ(RunPlayer("--plain " + keyed, "").err,
            "fablemoor: cannot load '" + keyed + ".ADV': " +
                std::string(FailureName(FailureCode::kInputPastEnd)) + "\nfablemoor: '" + keyed +
                ".ADV' reads as a database scrambled with 200: try --key 200 or --key auto\n");
  // One that opens but is no file to read says so, not just "file error".
  std::filesystem::create_directory(directory.File("HALL.ADV"));
  EXPECT_EQ(RunPlayer("--plain " + directory.File("HALL"), "").err,
            "fablemoor: cannot open '" + directory.File("HALL.ADV") + "': not a regular file\n");
}

// What the program says on standard error, and the status, for a refused
// command line and for a failure no trap takes; --help and --version print
// to standard output only.
TEST(Program, RefusalsAndFailuresAreNamedOnStandardError) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  adventure.Rule(1, "0")
      .Field(RuleLine::kVerb, "mend")
      .Field(RuleLine::kNoun, "kit")
      .Field(RuleLine::kNeeds, "99999");
  const std::string name = adventure.Write(directory.Path(), "HALL");
  struct Case {
    std::string arguments;
    std::string input;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"--bogus X", "", 2, "fablemoor: unknown option '--bogus' (try --help)\n"},
      {"--seed=x X", "", 2, "fablemoor: --seed needs a number from 0 to 4294967295\n"},
      {"--key 256 X", "", 2, "fablemoor: --key needs a number from 0 to 255, or auto\n"},
      {"--plain " + name, "mend kit\nquit\n", 1,
       "fablemoor: the game stopped on a failure: overflow (code 6)\n"},
      {"--help", "", 0, ""},
      {"--plain " + name, "quit\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunPlayer(c.arguments, c.input);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, c.err);
  }
  EXPECT_EQ(RunPlayer("--help", "").out, UsageText());
  const std::string version = RunPlayer("--version", "").out;
  EXPECT_TRUE(version.starts_with("fablemoor ")) << version;
  EXPECT_EQ(version.find('\n'), version.size() - 1) << version;
}

}  // namespace
}  // namespace fablemoor
