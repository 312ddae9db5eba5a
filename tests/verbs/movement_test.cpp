#include "verbs/movement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_replies.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::PlaySteps;
using testing::Step;
using testing::TestAdventure;

// Place 1 with one exit north as given; place 2 is where an open exit leads.
struct ExitCase {
  std::string to, rule, value;
  std::string reply;  // the first row after NORTH
  int here;           // where the player stands afterwards
};

TEST(Movement, OpenBlockedMissingAndGatedExits) {
  const ExitCase cases[] = {
      {"2", "0", "0", "Place 2.", 2},
      {"200", "0", "0", "Place 200.", 200},
      {"201", "0", "0", "The way is blocked.", 1},
      {"-5", "0", "0", "The way is blocked.", 1},
      {"0", "0", "0", "You cannot move in that direction.", 1},
      // A gate opens while its rule's flag (0 in a new game) has the exit's value.
      {"2", "3", "0", "Place 2.", 2},
      {"2", "3", "1", "You cannot move in that direction....yet!", 1},
      // A rule number outside the rules names no rule: the gate never opens.
      {"2", "201", "0", "You cannot move in that direction....yet!", 1},
      {"2", "-1", "0", "You cannot move in that direction....yet!", 1},
      {"2", "32767", "0", "You cannot move in that direction....yet!", 1},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.to + " " + c.rule + " " + c.value);
    TestAdventure adventure;
    adventure.Place(1, "at the start", {"Place 1."}).Exit(1, c.to, c.rule, c.value);
    adventure.Place(2, "at two", {"Place 2."});
    adventure.Place(200, "at the end", {"Place 200."});
    const GameState state = PlaySteps(adventure, {{"NORTH", {c.reply}}});
    EXPECT_EQ(state.Here, c.here);
    EXPECT_EQ(state.PreviousPlace, c.here == 1 ? 0 : 1);
  }
}

TEST(Movement, PreviousPlaceIsThePlaceLeftByTheLastMove) {
  TestAdventure adventure;
  adventure.Place(1, "at A", {"Place A."}).Exit(1, 2);
  adventure.Place(2, "at B", {"Place B."}).Exit(1, 3);
  adventure.Place(3, "at C", {"Place C."}).Exit(13, 3);
  const std::vector<Step> steps = {
      {"N", {"Place B."}},
      {"N", {"Place C."}},
      {"S", {"You cannot move in that direction."}},
      {"IN", {"Place C."}},  // a move to the same place still describes it
  };
  const GameState state = PlaySteps(adventure, steps);
  EXPECT_EQ(state.Here, 3);
  EXPECT_EQ(state.PreviousPlace, 3);
}

TEST(Movement, ADirectionWithASecondWordIsRefusedEvenInTheDark) {
  TestAdventure adventure;
  adventure.Place(1, "in a cave", {"Place 1."}).Dark().Exit(1, 2);
  adventure.Place(2, "outside", {"Place 2."});
  const std::string one_word = "Directions need only one word, up, down climb etc.";
  const GameState state = PlaySteps(adventure, {{"NORTH GATE", {one_word}}, {"N X", {one_word}}});
  EXPECT_EQ(state.Here, 1);
}

// Each direction command in an unlit dark place draws once from the game's one
// generator and kills when the draw exceeds 0.3. The first draws of these seeds
// were taken once from the generator: 4537 draws 0.299993 and 952 draws
// 0.300172, either side of the threshold; 9 draws 0.010374, 4 draws 0.967030.
TEST(Movement, MovingInTheDarkKillsWhenTheDrawExceedsThreeTenths) {
  struct Case {
    std::uint32_t seed;
    bool dies;
  };
  const Case cases[] = {{4537, false}, {952, true}, {9, false}, {4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    TestAdventure adventure;
    adventure.Place(1, "in a cave", {"Place 1."}).Dark();  // no exit west
    const auto replies =
        testing::PlayLines(adventure, {"WEST"}, {.seed = c.seed, .title = false}).replies;
    const std::vector<std::string> survived = {"Moving around in the dark is very dangerous!",
                                               "You cannot move in that direction."};
    const std::vector<std::string> died = {"Moving around in the dark is very dangerous!", "",
                                           "You are dead.", "",
                                           "Do you wish me to try and resurrect you ?"};
    EXPECT_EQ(replies[0], c.dies ? died : survived);
  }
}

TEST(Movement, ACarriedLightMakesTheDarkSafe) {
  TestAdventure adventure;
  adventure.Place(1, "in a cave", {"Place 1."}).Dark().Exit(1, 2);
  adventure.Place(2, "outside", {"Place 2."});
  adventure.Object(1, "a torch", "TORCH", 1).Field(ObjectLine::kKind, "b");
  const GameState state = PlaySteps(adventure, {{"TAKE TORCH", {"Ok."}}, {"NORTH", {"Place 2."}}});
  EXPECT_EQ(state.Here, 2);
}

}  // namespace
}  // namespace fablemoor
