// The played adventure of the authoring tools: an image's tables are the ones
// the loader builds from its packed bytes, for the demo and for odd databases;
// an exit number the player refuses reads as 0; and the engine's answers about
// new games, starting places, linked objects, gates, dark and deadly places,
// the finale's place, rule places and the commands that name an action.
#include "authoring/analysis/playable_adventure.h"

#include <gtest/gtest.h>

#include <string>

#include "authoring/source/database_image.h"
#include "authoring_sources.h"
#include "expect_failure.h"
#include "model/failure.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::DemoSource;
using fablemoor::testing::OddDatabase;
using fablemoor::testing::Packed;
using fablemoor::testing::Parsed;

// Every table of two adventures alike, the texts by their contents.
void ExpectSameTables(const Adventure& a, const Adventure& b) {
  for (int p = 0; p <= PlaceCount; ++p) {
    SCOPED_TRACE("place " + std::to_string(p));
    EXPECT_EQ(a.PlaceText[p], b.PlaceText[p]);
    EXPECT_EQ(a.PlaceInfo[p], b.PlaceInfo[p]);
    EXPECT_EQ(a.ExitTo[p], b.ExitTo[p]);
    EXPECT_EQ(a.ExitRule[p], b.ExitRule[p]);
    EXPECT_EQ(a.ExitRuleValue[p], b.ExitRuleValue[p]);
  }
  for (int o = 0; o <= ObjectCount; ++o) {
    SCOPED_TRACE("object " + std::to_string(o));
    EXPECT_EQ(a.ObjectField[o].lines, b.ObjectField[o].lines);
    for (std::size_t i = 0; i < a.ObjectField[o].numbers.size(); ++i)
      EXPECT_EQ(a.ObjectField[o].numbers[i], b.ObjectField[o].numbers[i]) << i;
  }
  for (int r = 0; r <= RuleCount; ++r) {
    SCOPED_TRACE("rule " + std::to_string(r));
    EXPECT_EQ(a.RuleField[r].lines, b.RuleField[r].lines);
    for (std::size_t i = 0; i < a.RuleField[r].numbers.size(); ++i)
      EXPECT_EQ(a.RuleField[r].numbers[i], b.RuleField[r].numbers[i]) << i;
  }
  EXPECT_EQ(a.FinaleLine, b.FinaleLine);
  EXPECT_EQ(a.IntroText, b.IntroText);
  for (std::size_t i = 0; i < a.FinaleNumbers.size(); ++i)
    EXPECT_EQ(a.FinaleNumbers[i], b.FinaleNumbers[i]) << i;
  EXPECT_EQ(a.PlaceDark, b.PlaceDark);
  EXPECT_EQ(a.PlaceDeadly, b.PlaceDeadly);
  EXPECT_EQ(a.LightSources, b.LightSources);
  EXPECT_EQ(a.LightSourceCount, b.LightSourceCount);
  EXPECT_EQ(a.RulesNamingStart, b.RulesNamingStart);
  EXPECT_EQ(a.RulesNaming, b.RulesNaming);
}

TEST(PlayableAdventure, AnImageGivesTheTablesOfItsPackedBytes) {
  const DatabaseImage demo = Parsed(DemoSource());
  ExpectSameTables(*LoadImage(demo), *LoadPlayable(Packed(demo, 250), 250));
  // Databases as no packer writes them, read back into images.
  int compared = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const std::string bytes = OddDatabase(seed, 250).Bytes();
    const UnpackResult unpacked = UnpackDatabase(bytes, 250);
    ASSERT_TRUE(unpacked.image) << unpacked.error;
    std::unique_ptr<const Adventure> loaded;
    if (testing::FailureOf([&] { loaded = LoadPlayable(bytes, 250); })) continue;
    ExpectSameTables(*LoadImage(*unpacked.image), *loaded);
    ++compared;
  }
  EXPECT_GT(compared, 10);
}

TEST(PlayableAdventure, AnExitNumberThePlayerRefusesReadsAsZero) {
  const DatabaseImage image =
      Parsed("place 1\n  short: x\n  north: 2 if 3 is 40000\n  south: -32769\n  east: 2\n");
  const auto adventure = LoadImage(image);
  EXPECT_EQ(adventure->ExitTo[1][1], 2);
  EXPECT_EQ(adventure->ExitRule[1][1], 3);
  EXPECT_EQ(adventure->ExitRuleValue[1][1], 0);
  EXPECT_EQ(adventure->ExitTo[1][3], 0);
  EXPECT_EQ(adventure->ExitTo[1][5], 2);
  EXPECT_EQ(testing::FailureOf([&] { LoadPlayable(Packed(image, 250), 250); }),
            FailureCode::kOverflow);
}

TEST(PlayableAdventure, TheEnginesAnswers) {
  const DatabaseImage image = Parsed(
      "place hall\n  short: in the hall.\n  east: cellar if lever is 1\n  north: cellar\n"
      "place cellar\n  short: in the cellar.\n  dark: Yes\n  deadly: \"yes \"\n"
      "object lamp\n  noun: lamp\n  place: hall\n"
      "object gem\n  noun: gem\n  place: cellar\n  appear-rule: lever\n"
      "object door\n  noun: door\n  place: none\n  link-place: cellar\n  link-rule: lever\n"
      "  link-sense: 1\n"
      "object coin\n  noun: coin\n  place: 99999\n"
      "rule lever\n  place: hall\n  place2: 2.5\n  verb: pull\n  noun: lever\n"
      "  undo-verb: push\n  undo-noun: lever\n"
      "finale\n  place: cellar\n");
  const auto adventure = LoadImage(image);
  const PlayedAdventure played(*adventure);
  constexpr int kHall = 1, kCellar = 2, kLamp = 1, kGem = 2, kDoor = 3, kCoin = 4, kLever = 1;
  constexpr int kNorth = 1, kEast = 5;

  // A new game stops on the coin's place, which no 16 bits hold.
  EXPECT_EQ(played.NewGame(), std::nullopt);
  EXPECT_EQ(played.StartingPlace(kLamp), kHall);
  EXPECT_EQ(played.StartingPlace(kGem), Nowhere);
  EXPECT_EQ(played.StartingPlace(kDoor), Nowhere);
  EXPECT_EQ(played.StartingPlace(kCoin), std::nullopt);
  GameState flags;
  flags.RuleFlag[kLever] = 1;
  EXPECT_EQ(played.StartingPlace(kDoor, flags), kCellar);

  // The lever's first action brings the gem and the door; its second takes
  // the door away again. The coin stops the player, the objects before it moved.
  GameState state;
  state.ObjectPlace.fill(Nowhere);
  EXPECT_EQ(
      testing::FailureOf([&] { played.MoveLinkedObjects(state, kLever, LinkSense::kForward); }),
      std::nullopt);
  EXPECT_EQ(state.ObjectPlace[kGem], kCellar);
  EXPECT_EQ(state.ObjectPlace[kDoor], kCellar);
  played.MoveLinkedObjects(state, kLever, LinkSense::kBackward);
  EXPECT_EQ(state.ObjectPlace[kGem], kCellar);
  EXPECT_EQ(state.ObjectPlace[kDoor], Nowhere);

  EXPECT_TRUE(played.ExitOpen(kHall, kNorth, GameState{}));
  EXPECT_FALSE(played.ExitOpen(kHall, kEast, GameState{}));
  EXPECT_TRUE(played.ExitOpen(kHall, kEast, flags));
  EXPECT_FALSE(played.Dark(kHall));
  EXPECT_TRUE(played.Dark(kCellar));
  EXPECT_FALSE(played.Deadly(kCellar));  // "yes " with a blank is not yes
  EXPECT_TRUE(played.FinalePlace(kCellar));
  EXPECT_FALSE(played.FinalePlace(kHall));
  EXPECT_TRUE(played.RuleOfPlace(kLever, kHall));
  EXPECT_FALSE(played.RuleOfPlace(kLever, kCellar));  // 2.5 is no place
  EXPECT_TRUE(played.Names(kLever, FirstAction, "PULL", "LEVE"));
  EXPECT_FALSE(played.Names(kLever, FirstAction, "PUSH", "LEVE"));
  EXPECT_TRUE(played.Names(kLever, SecondAction, "PUSH", "LEVE"));

  // Without the coin a new game sets up the objects as the player does.
  const DatabaseImage playable = Parsed(
      "place 1\n  short: in the hall.\nobject 1\n  noun: lamp\n  place: carried\n"
      "  link-place: carried\n");
  const auto tables = LoadImage(playable);
  const std::optional<GameState> start = PlayedAdventure(*tables).NewGame();
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Here, 1);
  EXPECT_EQ(start->ObjectPlace[1], Carried);
  const DatabaseImage empty = Parsed("object 1\n  noun: lamp\n  place: 1\n");
  const auto no_start = LoadImage(empty);
  EXPECT_EQ(PlayedAdventure(*no_start).NewGame(), std::nullopt);  // place 1 has no text
}

}  // namespace
}  // namespace fablemoor::authoring
