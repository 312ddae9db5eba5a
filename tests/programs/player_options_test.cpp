// The player's --key auto and --transcript, as a user starts the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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

  const Outcome played = RunPlayer(
      "--plain --seed 1 --key auto --transcript " + transcript + " " + name, "look\nquit\n");
  EXPECT_EQ(played.status, 0);
  EXPECT_NE(played.out.find("You are in a long hall."), std::string::npos) << played.out;
  EXPECT_NE(played.out.find("What now ? look\nYou are in a hall.\n"), std::string::npos);
  EXPECT_EQ(testing::ReadFile(transcript), played.out);

  // The default constant cannot read it; a missing file still fails to load.
  EXPECT_EQ(RunPlayer("--plain " + name, "").out.substr(0, 18), "ERROR DURING LOAD!");
  EXPECT_EQ(RunPlayer("--plain --key auto " + directory.File("NONE"), "").status, 1);
  EXPECT_EQ(RunPlayer("--plain --key auto --transcript /nonexistent/dir/t.txt " + name, "").status,
            1);
}

// --key auto reads the adventure's file as the loader does: a FIFO or an
// endless device fails to load at once.
TEST(PlayerOptions, KeyAutoAndTheLoadTakeOnlyARegularFile) {
  TempDirectory directory;
  ASSERT_EQ(::mkfifo(directory.File("PIPE.ADV").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", directory.File("ZERO.ADV"));
  for (const char* name : {"PIPE", "ZERO"}) {
    for (const char* key : {"--key auto", "--key 250"}) {
      SCOPED_TRACE(std::string(name) + " " + key);
      const Outcome outcome =
          RunPlayer(std::string("--plain ") + key + " " + directory.File(name), "\n");
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.out, "ERROR DURING LOAD!\nPress space.\n");
    }
  }
}

}  // namespace
}  // namespace fablemoor
