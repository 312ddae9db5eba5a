// Which file a name given to the player opens.
#include "app/adventure_name.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "player_process.h"
#include "scripted_run.h"
#include "working_directory.h"

namespace fablemoor {
namespace {

using testing::ScopedEnvironment;
using testing::TempDirectory;
using testing::WriteFile;

TEST(AdventureName, TheFileNameSkipsLeadingBlanksOnlyAndAlwaysAppendsTheExtension) {
  EXPECT_EQ(AdventureFileName("   CASTLE"), "CASTLE.ADV");
  EXPECT_EQ(AdventureFileName("castle  "), "castle  .ADV");
  EXPECT_EQ(AdventureFileName("CASTLE.ADV"), "CASTLE.ADV.ADV");
  EXPECT_EQ(AdventureFileName(""), ".ADV");
  EXPECT_EQ(AdventureFileName("  "), ".ADV");
}

TEST(AdventureName, TheUsualNameFirstThenTheNameItselfThenAnotherCase) {
  TempDirectory directory;
  const std::string d = directory.Path() + "/";
  for (const char* file : {"castle.ADV", "CASTLE.ADV", "Tower.adv", "tower.Adv", "KEEP.ADV.ADV",
                           "KEEP.ADV", "moat.adv", "MOAT.ADV.ADV"})
    WriteFile(d + file, "");
  struct Case {
    const char* name;
    const char* opened;
  };
  const Case cases[] = {
      {"castle", "castle.ADV"},  // the name the game has always opened
      {"CASTLE", "CASTLE.ADV"},
      {"Castle", "CASTLE.ADV"},  // another case: the first in sorted order
      {"TOWER", "Tower.adv"},
      {"KEEP.ADV", "KEEP.ADV.ADV"},  // NAME.ADV exists: it is opened, as always
      {"moat.adv", "moat.adv"},      // no moat.adv.ADV: the name itself
      {"MOAT.adv", "MOAT.ADV.ADV"},  // not there by this case, but in another
      {"gate", "gate.ADV"},          // nothing fits: the usual name, to fail as always
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindAdventureFile("  " + d + c.name), d + c.opened);
  }
  EXPECT_EQ(FindAdventureFile(d), d + ".ADV");
}

// Only the letters A to Z have another case; a name without a directory is
// looked for in the current one and found without one.
TEST(AdventureName, AnotherCaseOfLettersOnlyAndNamesWithoutADirectory) {
  TempDirectory directory;
  // Made in an order that neither the newest nor the oldest is the first in
  // sorted order.
  for (const char* file : {"ZOO.ADV", "ark.adv", "[1].ADV", "castle.ADV", "CASTLE.ADV",
                           "Castle.ADV", ".ADV", "MIXED.Adv"})
    WriteFile(directory.File(file), "");
  testing::InDirectory in_directory(directory.Path());
  struct Case {
    const char* name;
    const char* opened;
  };
  const Case cases[] = {
      {"zoo", "ZOO.ADV"},        // Z has another case
      {"ARK", "ark.adv"},        // and A
      {"{1}", "{1}.ADV"},        // { is no other case of [
      {"castle", "castle.ADV"},  // the usual name
      {"cAsTlE", "CASTLE.ADV"},  // the first of three in sorted order
      {"  CAStle", "CASTLE.ADV"}, {"mixed", "MIXED.Adv"}, {"", ".ADV"},
      {".ADV", ".ADV.ADV"},  // the extension alone names no adventure
      {"MISSING", "MISSING.ADV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindAdventureFile(c.name), c.opened);
  }
}

// An installed adventure: when the current directory has nothing that fits,
// the data folders of $XDG_DATA_DIRS are searched in order, each by the same
// rules; a name with a folder in it is never looked for there.
TEST(AdventureName, ThenTheDataFoldersInOrderByTheSameRules) {
  TempDirectory here;
  TempDirectory first;
  TempDirectory second;
  const std::string one = first.Path() + "/fablemoor/";
  const std::string two = second.Path() + "/fablemoor/";
  std::filesystem::create_directories(one);
  std::filesystem::create_directories(two);
  WriteFile(here.File("LOCAL.ADV"), "");
  for (const char* file : {"LOCAL.ADV", "DEMO.ADV", "both.ADV", "Keep.ADV"})
    WriteFile(one + file, "");
  for (const char* file : {"demo.ADV", "BOTH.ADV", "only.ADV", "sub/only.ADV"}) {
    std::filesystem::create_directories(std::filesystem::path(two + file).parent_path());
    WriteFile(two + file, "");
  }
  testing::InDirectory in_directory(here.Path());
  // Empty and relative entries are no data folders.
  ScopedEnvironment folders("XDG_DATA_DIRS",
                            "::relative:" + first.Path() + ":" + second.Path() + "/");
  EXPECT_EQ(AdventureDataFolders(), (std::vector<std::string>{one, two}));
  struct Case {
    const char* name;
    std::string opened;
  };
  const Case cases[] = {
      {"LOCAL", "LOCAL.ADV"},          // the current directory first
      {"demo", one + "DEMO.ADV"},      // another case in the first folder before the second
      {"both", one + "both.ADV"},      // the usual name
      {"BOTH", one + "both.ADV"},      // every rule in the first folder before the second
      {"Keep.ADV", one + "Keep.ADV"},  // the name itself, ending in .ADV
      {"only", two + "only.ADV"},      // found in the second folder only
      {"sub/only", "sub/only.ADV"},    // a folder in the name: no data folders
      {"./LOCAL", "./LOCAL.ADV"},
      {"missing", "missing.ADV"},  // nothing fits: the usual name, to fail as always
      {"", ".ADV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindAdventureFile(c.name), c.opened);
  }
}

TEST(AdventureName, TheDataFoldersAreTheUsualOnesWhenNoneIsNamed) {
  const std::vector<std::string> usual = {"/usr/local/share/fablemoor/", "/usr/share/fablemoor/"};
  for (const char* listed : {"", ":", "share:./here"}) {
    SCOPED_TRACE(listed);
    ScopedEnvironment folders("XDG_DATA_DIRS", listed);
    EXPECT_EQ(AdventureDataFolders(), usual);
  }
  ScopedEnvironment restored("XDG_DATA_DIRS", "");
  ::unsetenv("XDG_DATA_DIRS");
  EXPECT_EQ(AdventureDataFolders(), usual);
}

TEST(AdventureName, ThePlayerWithoutANameShowsUsageAsAnError) {
  const testing::PlayerOutcome outcome = testing::RunPlayer("--plain", "");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
}  // namespace fablemoor
