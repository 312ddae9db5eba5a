#include "verbs/take_drop.h"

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

TestAdventure Storeroom() {
  TestAdventure adventure;
  adventure.Place(1, "in a storeroom", {"A storeroom."}).Exit(1, 2);
  adventure.Place(2, "in a yard", {"A yard."}).Exit(3, 1);
  adventure.Object(1, "a gold coin", "Coin", 1);
  adventure.Object(2, "a knife", "KNIFE", 2);
  // Fixed at place 1: its start place (field 5) is 0 and field 7 names place 1.
  adventure.Object(3, "a stone statue", "STATUE", "0").Field(ObjectLine::kLinkPlace, "1");
  // Fixed at place 1 too, but out of play: it waits for rule 1's flag to be 1.
  adventure.Object(4, "a plinth", "PLINTH", "0")
      .Field(ObjectLine::kLinkPlace, "1")
      .Field(ObjectLine::kLinkRule, "1")
      .Field(ObjectLine::kLinkSense, "1");
  // Out of play and not fixed.
  adventure.Object(5, "a ghost", "GHOST", 2).Field(ObjectLine::kAppearRule, "1");
  // A start place below 0 takes field 7 as well, but only 0 makes an object fixed.
  adventure.Object(6, "a coil of rope", "ROPE", "-2").Field(ObjectLine::kLinkPlace, "1");
  // Nouns that only rules speak of: a door at place 1, a well at place 2.
  adventure.Rule(1, "1").Field(RuleLine::kNoun, "DOOR");
  adventure.Rule(2, "2").Field(RuleLine::kUndoNoun, "WELL");
  return adventure;
}

TEST(TakeDrop, EveryReplyOfTakeAndGet) {
  const std::vector<Step> steps = {
      {"TAKE", {"take what?"}},
      {"TAKE XYZZY", {"I don't know what a xyzzy is."}},
      {"TAKE WELL", {"I can't see it here."}},
      {"TAKE DOOR", {"You can't pick that up."}},
      {"TAKE STATUE", {"This object can not be moved!"}},
      {"TAKE PLINTH", {"This object can not be moved!"}},
      {"TAKE KNIFE", {"The knife is not here!"}},
      {"TAKE GHOST", {"The ghost is not here!"}},
      {"TAKE Coin", {"Ok."}},
      {"GET COIN", {"You are already carrying the coin"}},
      {"TAKE ROPE", {"Ok."}},
      {"N", {"A yard.", "There is a knife here."}},
      {"TAKE PLINTH", {"The plinth is not here!"}},
      {"TAKE STATUE", {"The statue is not here!"}},
  };
  const GameState state = PlaySteps(Storeroom(), steps);
  EXPECT_EQ(state.ObjectPlace[1], -1);
  EXPECT_EQ(state.ObjectPlace[3], 1);
  EXPECT_EQ(state.ObjectPlace[6], -1);
}

TEST(TakeDrop, EveryReplyOfDropAndThrow) {
  const std::vector<Step> steps = {
      {"DROP", {"You are not carrying anything."}},
      {"DROP XYZZY", {"You are not carrying anything."}},
      {"TAKE COIN", {"Ok."}},
      {"DROP", {"drop what?"}},
      {"DROP XYZZY", {"I don't know what a xyzzy is."}},
      {"DROP KNIFE", {"You are not carrying the knife."}},
      {"DROP GHOST", {"You are not carrying the ghost."}},
      {"DROP DOOR", {"You are not carrying the door."}},
      {"DROP WELL", {"You are not carrying the well."}},
      {"N", {"A yard.", "There is a knife here."}},
      {"THROW COIN", {"Dropped."}},
      {"DROP COIN", {"You are not carrying anything."}},
      {"LOOK", {"You are in a yard", "There is a gold coin here.", "There is a knife here."}},
  };
  const GameState state = PlaySteps(Storeroom(), steps);
  EXPECT_EQ(state.ObjectPlace[1], 2);
}

TEST(TakeDrop, TheCarryLimitIsSixObjects) {
  TestAdventure adventure;
  adventure.Place(1, "in a hoard", {"A hoard."});
  for (int o = 1; o <= 7; ++o)
    adventure.Object(o, "gem " + std::to_string(o), "GEM" + std::to_string(o), 1);
  const std::vector<std::string> ok = {"Ok."};
  const std::vector<std::string> too_much = {
      "You are carrying too much, you will have to drop something first!"};
  const std::vector<Step> steps = {
      {"TAKE GEM1", ok},       {"TAKE GEM2", ok},           {"TAKE GEM3", ok},
      {"TAKE GEM4", ok},       {"TAKE GEM5", ok},           {"TAKE GEM6", ok},
      {"TAKE GEM7", too_much}, {"DROP GEM2", {"Dropped."}}, {"TAKE GEM7", ok},
      {"TAKE GEM2", too_much},
  };
  const GameState state = PlaySteps(adventure, steps);
  EXPECT_EQ(state.ObjectPlace[2], 1);
  EXPECT_EQ(state.ObjectPlace[7], -1);
}

// The terms of a reply are separate items: a noun that does not fit behind
// "I don't know what a " still does, and " is." starts the next row.
TEST(TakeDrop, ALongReplyBreaksBetweenItsTerms) {
  const std::string noun(58, 'q');
  PlaySteps(Storeroom(), {{"TAKE " + noun, {"I don't know what a " + noun, " is."}}});
}

// The carried count moves with each take and drop within the command, so
// that whatever reads it before the next turn start's recount reads it right.
TEST(TakeDrop, TheCarriedCountFollowsEachTakeAndDrop) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."});
  adventure.Object(1, "a coin", "COIN", 1);
  const auto loaded = adventure.Load();
  testing::RecordingConsole console;
  Game game(*loaded, console);
  game.state.ObjectPlace[1] = 1;
  game.state.CarriedCount = 2;
  game.state.Noun = "COIN";
  EXPECT_EQ(Take(game), Stage::kTurnStart);
  EXPECT_EQ(game.state.CarriedCount, 3);
  EXPECT_EQ(game.state.ObjectPlace[1], Carried);
  game.state.Verb = "DROP";
  EXPECT_EQ(Drop(game), Stage::kTurnStart);
  EXPECT_EQ(game.state.CarriedCount, 2);
  EXPECT_EQ(game.state.ObjectPlace[1], 1);
  EXPECT_EQ(console.TakeLines(), (std::vector<std::string>{"Ok.", "Dropped."}));
}

}  // namespace
}  // namespace fablemoor
