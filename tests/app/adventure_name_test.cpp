// Which file a name given to the player opens.
#include "app/adventure_name.h"

#include <gtest/gtest.h>

#include "player_process.h"
#include "scripted_run.h"
#include "working_directory.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::WriteFile;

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

TEST(AdventureName, ThePlayerWithoutANameShowsUsageAsAnError) {
  const testing::PlayerOutcome outcome = testing::RunPlayer("--plain", "");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
}  // namespace fablemoor
