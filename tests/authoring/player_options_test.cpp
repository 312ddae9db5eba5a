// The player's --key auto and --transcript, as a user starts the program.
#include <gtest/gtest.h>

#include "player_process.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::TestAdventure;

using Outcome = testing::PlayerOutcome;
using testing::RunPlayer;

TEST(PlayerOptions, KeyAutoPlaysADatabaseOfAnyConstantAndTheTranscriptRecordsIt) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Intro({"Welcome."});
  adventure.Place(1, "in a hall.", {"You are in a long hall."});
  const std::string name = adventure.Write(directory.Path(), "HALL", 199);
  const std::string transcript = directory.File("transcript.txt");

  const Outcome played =
      RunPlayer("--plain --seed 1 --key auto --transcript " + transcript + " " + name, "look\nquit\n");
  EXPECT_EQ(played.status, 0);
  EXPECT_NE(played.out.find("You are in a long hall."), std::string::npos) << played.out;
  EXPECT_NE(played.out.find("What now ? look\nYou are in a hall.\n"), std::string::npos);
  EXPECT_EQ(testing::ReadFile(transcript), played.out);

  // The default constant cannot read it; a missing file still fails to load.
  EXPECT_EQ(RunPlayer("--plain " + name, "").out.substr(0, 18), "ERROR DURING LOAD!");
  EXPECT_EQ(RunPlayer("--plain --key auto " + directory.File("NONE"), "").status, 1);
  EXPECT_EQ(RunPlayer("--plain --transcript /nonexistent/dir/t.txt " + name, "").status, 2);
}

}  // namespace
}  // namespace fablemoor
