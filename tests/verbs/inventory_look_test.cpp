#include "verbs/inventory_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_replies.h"
#include "recording_console.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::PlaySteps;
using testing::Step;
using testing::TestAdventure;

TEST(InventoryLook, ListsCarriedObjectsInSlotOrder) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."});
  adventure.Object(2, "a silver key", "KEY", 1);
  adventure.Object(7, "a red apple", "APPLE", 1);
  const std::vector<std::string> nothing = {"You are carrying nothing."};
  const std::vector<Step> steps = {
      {"I", nothing},
      {"TAKE APPLE", {"Ok."}},
      {"TAKE KEY", {"Ok."}},
      {"INVENTORY", {"You are carrying:", "a silver key", "a red apple"}},
      {"DROP KEY", {"Dropped."}},
      {"DROP APPLE", {"Dropped."}},
      {"LIST", nothing},
  };
  PlaySteps(adventure, steps);
}

// The cellar is dark; the torch gives light only while carried.
TestAdventure Cellar() {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."}).Exit(10, 2);
  adventure.Place(2, "in a cellar", {"A damp cellar."}).Dark("yes").Exit(9, 1);
  adventure.Object(1, "a torch", "TORCH", 2)
      .Field(ObjectLine::kKind, "b")
      .Field(ObjectLine::kExamine1, "A wooden torch.");
  adventure.Object(2, "a sack", "SACK", 1);
  adventure.Rule(1, "2").Field(RuleLine::kOffText1,
                               "A ladder leads up.");  // shown while its flag is 0
  return adventure;
}

TEST(InventoryLook, ShortLineRuleTextsAndObjectsWhenThereIsLight) {
  const std::vector<Step> steps = {
      {"LOOK", {"You are in a hall", "There is a sack here."}},
      {"TAKE SACK", {"Ok."}},
      {"D", {"It is dark here"}},
      {"LOOK", {"It is dark here"}},
      {"I", {"It is too dark to see"}},
      {"EXAMINE TORCH", {"A wooden torch."}},  // examining needs no light
      {"TAKE TORCH", {"Ok."}},
      {"I", {"You are carrying:", "a torch", "a sack"}},  // the carried light shows them
      {"LOOK", {"You are in a cellar", "A ladder leads up."}},
      {"DROP SACK", {"Dropped."}},
      {"LOOK", {"You are in a cellar", "A ladder leads up.", "There is a sack here."}},
      {"DROP TORCH", {"Dropped."}},  // the light goes with it
      {"LOOK", {"It is dark here"}},
      {"I", {"It is too dark to see"}},
  };
  const GameState state = PlaySteps(Cellar(), steps);
  // LOOK neither describes the place nor scores: the cellar was only ever dark.
  EXPECT_EQ(state.Visited[2], 0);
  EXPECT_EQ(state.Score, 2);
}

TEST(InventoryLook, AnEmptyShortDescriptionGoesStraightToTheListing) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."}).Exit(1, 2);
  adventure.Place(2, "", {"A bare room."});
  adventure.Object(1, "a chair", "CHAIR", 2);
  const std::vector<Step> steps = {
      {"N", {"A bare room.", "There is a chair here."}},
      {"LOOK", {"There is a chair here."}},
  };
  PlaySteps(adventure, steps);
}

// A saved game may hold a negative place: LOOK shows the place with the
// positive number and keeps that number, without scoring or marking it.
TEST(InventoryLook, ANegativePlaceIsLookedAtAsItsPositiveNumber) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."});
  adventure.Place(3, "in a yard", {"A yard."});
  adventure.Object(1, "a rake", "RAKE", 3);
  const auto loaded = adventure.Load();
  testing::RecordingConsole console;
  Game game(*loaded, console);
  game.state.Here = -3;
  game.state.ObjectPlace[1] = 3;
  EXPECT_EQ(Look(game), Stage::kListing);
  EXPECT_EQ(game.state.Here, 3);
  EXPECT_EQ(console.TakeLines(), (std::vector<std::string>{"You are in a yard"}));
  EXPECT_EQ(game.state.Score, 0);
  EXPECT_EQ(game.state.Visited[3], 0);
}

}  // namespace
}  // namespace fablemoor
