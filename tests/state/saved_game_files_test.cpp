// Game-state files on the host: a file read whole and checked, and the files
// SAVE must not replace: the adventure's own database by any name, and any
// file that LOAD would not take.
#include "state/saved_game_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "expect_failure.h"
#include "files/input_file.h"
#include "model/failure.h"
#include "state/game_state_format.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::WriteFile;

PlayState SomeState() {
  PlayState state;
  state.Score = 17;
  state.Here = 3;
  state.TextColour = 14;
  state.ObjectPlace[5] = -1;
  return state;
}

TEST(SavedGameFiles, ReadsAFileWholeAndChecksIt) {
  TempDirectory directory;
  const std::string path = directory.File("GAME.ADV");
  WriteFile(path, GameStateText(SomeState()));
  const std::optional<SavedValues> values = ReadGameStateFile(path);
  ASSERT_TRUE(values);
  EXPECT_EQ(*values, *ParseGameState(GameStateText(SomeState())));
  WriteFile(path, "an adventure\r\n");
  EXPECT_EQ(ReadGameStateFile(path), std::nullopt);
  WriteFile(path, "\r\n 1\r\n");
  EXPECT_EQ(testing::FailureOf([&] { ReadGameStateFile(path); }), FailureCode::kInputPastEnd);
  // A fault of the host is a FileFailure, told apart from a fault of the contents.
  EXPECT_THROW(ReadGameStateFile(directory.File("MISSING.ADV")), FileFailure);
  EXPECT_THROW(ReadGameStateFile(directory.Path()), FileFailure);
}

TEST(SavedGameFiles, SaveMayReplaceNothingButASavedGameOrAnEmptyFile) {
  TempDirectory directory;
  const std::string adventure = directory.File("CASTLE.ADV");
  WriteFile(adventure, GameStateText(SomeState()));  // even when it reads as a saved game
  const std::string saved = directory.File("SAVED.ADV");
  WriteFile(saved, GameStateText(SomeState()));
  WriteFile(directory.File("EMPTY.ADV"), "");
  WriteFile(directory.File("TEXT.ADV"), "some notes\n");
  const std::string cut = GameStateText(SomeState());
  WriteFile(directory.File("CUT.ADV"), cut.substr(0, cut.size() / 2));
  std::filesystem::create_directory(directory.File("FOLDER.ADV"));
  ASSERT_EQ(::link(adventure.c_str(), directory.File("HARD.ADV").c_str()), 0);
  std::filesystem::create_symlink("CASTLE.ADV", directory.File("SOFT.ADV"));
  std::filesystem::create_symlink("SAVED.ADV", directory.File("TOSAVED.ADV"));

  constexpr const char* kAdventure = "That name belongs to the adventure itself.";
  constexpr const char* kNoSave = "That file is not a saved game.";
  struct Case {
    const char* name;
    const char* refusal;
  };
  const Case cases[] = {
      {"MISSING.ADV", nullptr}, {"SAVED.ADV", nullptr},     {"EMPTY.ADV", nullptr},
      {"TOSAVED.ADV", nullptr}, {"CASTLE.ADV", kAdventure}, {"HARD.ADV", kAdventure},
      {"SOFT.ADV", kAdventure}, {"TEXT.ADV", kNoSave},      {"CUT.ADV", kNoSave},
      {"FOLDER.ADV", kNoSave},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* refusal = ReplaceRefusal(directory.File(c.name), adventure);
    EXPECT_EQ(refusal ? std::string(refusal) : "none", c.refusal ? c.refusal : "none");
  }
  // Without an adventure's path, or with one that leads nowhere, only the
  // contents decide.
  for (const std::string& other : {std::string(), directory.File("GONE.ADV")}) {
    EXPECT_EQ(ReplaceRefusal(adventure, other), nullptr);
    EXPECT_STREQ(ReplaceRefusal(directory.File("TEXT.ADV"), other), kNoSave);
  }
}

}  // namespace
}  // namespace fablemoor
