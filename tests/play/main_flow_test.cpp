// The main flow's general failure trap: untrapped until the first SAVE or LOAD, then a
// failure abandons the command and play goes on at the turn start, across new
// games, unless the turn start itself fails again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "command_replies.h"
#include "expect_failure.h"
#include "model/failure.h"
#include "scripted_run.h"
#include "working_directory.h"

namespace fablemoor {
namespace {

using testing::InDirectory;
using testing::Replies;
using testing::ScriptedRun;
using testing::TempDirectory;
using testing::TestAdventure;

using Rows = std::vector<std::string>;

// MEND KIT fails on an object number beyond 16 bits; RING BELL answers "ding".
// East leads to place 3, where the finale check fails at every turn start;
// west to a deadly place.
TestAdventure TrapAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."}).Exit(5, 3).Exit(7, 4);
  adventure.Place(3, "a tower", {"A tower."});
  adventure.Place(4, "a pit", {"A pit."}).Deadly();
  adventure.Rule(1, "0")
      .Field(RuleLine::kVerb, "mend")
      .Field(RuleLine::kNoun, "kit")
      .Field(RuleLine::kNeeds, "99999");
  adventure.Rule(2, "0")
      .Field(RuleLine::kVerb, "ring")
      .Field(RuleLine::kNoun, "bell")
      .Field(RuleLine::kReply1, "ding");
  adventure.Finale("3", "99999");
  return adventure;
}

// Plays the lines; the run's directory is the current one, where SAVE writes.
struct TrapRun {
  explicit TrapRun(const std::vector<std::string>& lines)
      : run(TrapAdventure(), lines, {.title = false}), in_directory(run.Directory()) {}
  ScriptedRun run;
  InDirectory in_directory;
};

TEST(MainFlowFailureTrap, BeforeTheFirstSaveOrLoadAFailureStopsTheProgram) {
  TrapRun trap({"RING BELL", "MEND KIT", "RING BELL"});
  EXPECT_EQ(testing::FailureOf([&] { trap.run.UntilScriptEnds(); }), FailureCode::kOverflow);
  EXPECT_EQ(Replies(trap.run).size(), 2u) << trap.run.TranscriptText();
}

TEST(MainFlowFailureTrap, AfterSaveOrLoadAFailureResumesSilentlyAtTheTurnStart) {
  struct Case {
    const char* first;
    Rows reply;
  };
  const Case cases[] = {
      {"SAVE", {"ok"}},
      {"SAVE TEST", {"Error during write to disk.", "That name belongs to the adventure itself."}},
      {"LOAD NOFILE", {"Error during load from disk.", "File not found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    TrapRun trap({c.first, "MEND KIT", "MEND KIT", "RING BELL"});
    EXPECT_EQ(trap.run.UntilScriptEnds(), 0);
    const std::vector<Rows> replies = Replies(trap.run);
    ASSERT_GE(replies.size(), 4u) << trap.run.TranscriptText();
    EXPECT_EQ(replies[0], c.reply);
    EXPECT_EQ(replies[1], Rows{});
    EXPECT_EQ(replies[2], Rows{});
    EXPECT_EQ(replies[3], Rows{"ding"});
    EXPECT_EQ(trap.run.State().Score, 11);
  }
}

TEST(MainFlowFailureTrap, StaysArmedInANewGame) {
  TrapRun trap({"SAVE", "WEST", "N", "Y", "MEND KIT", "RING BELL"});
  EXPECT_EQ(trap.run.UntilScriptEnds(), 0);
  EXPECT_NE(trap.run.FindLine("Do you wish to play again ?"), -1) << trap.run.TranscriptText();
  EXPECT_NE(trap.run.FindLine("ding"), -1) << trap.run.TranscriptText();
}

TEST(MainFlowFailureTrap, AFailureOfTheTurnStartThatComesAgainStopsTheProgram) {
  TrapRun trap({"SAVE", "EAST", "RING BELL"});
  EXPECT_EQ(testing::FailureOf([&] { trap.run.UntilScriptEnds(); }), FailureCode::kOverflow);
  EXPECT_NE(trap.run.FindLine("A tower."), -1) << trap.run.TranscriptText();
  EXPECT_EQ(trap.run.FindLine("ding"), -1);
  EXPECT_GT(trap.run.Keys().Pending(), 0u);
}

// The player program itself: an untrapped failure is reported on stderr with
// exit status 1; after a SAVE the same failure is trapped and play goes on.
TEST(MainFlowFailureTrap, TheProgramReportsAnUntrappedFailureAndExitsWithOne) {
  struct Case {
    const char* input;
    int status;
    bool report;
  };
  const Case cases[] = {{"MEND KIT\nQUIT\n", 1, true}, {"SAVE\nMEND KIT\nQUIT\n", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TempDirectory directory;
    TrapAdventure().Write(directory.Path(), "TRAP");
    testing::WriteFile(directory.File("input"), c.input);
    const std::string command = "cd " + directory.Path() + " && " + FABLEMOOR_BINARY_DIR +
                                "/fablemoor --plain TRAP < input > output 2> errors";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    const std::string errors = testing::ReadFile(directory.File("errors"));
    EXPECT_EQ(errors.find("overflow") != std::string::npos, c.report) << errors;
  }
}

}  // namespace
}  // namespace fablemoor
