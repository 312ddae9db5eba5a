/*
 * Feeds typed commands to small adventures built in the tests and sets the expected replies beside
 * them. Two tests list pairs of command and reply and hand them to PlaySteps, one for directions
 * and one for the other words. The last drives a ScriptedRun itself, because it has to see which
 * keys are left unread. The steps of a list share one adventure, so its places are laid out to
 * keep a reply from depending on where earlier steps led.
 */
#include "commands/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_replies.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::PlaySteps;
using testing::ScriptedRun;
using testing::Step;
using testing::TestAdventure;

// Every place has an exit in every direction d, to place d + 1, so the
// description shown after a command names the direction it took.
TestAdventure Crossroads() {
  TestAdventure adventure;
  // Sixteen places are needed because direction 15 leads to place 16, which has the same exits as
  // the others, so the moves can follow one another without a dead end.
  for (int p = 1; p <= 16; ++p) {
    auto& place =
        adventure.Place(p, "at place " + std::to_string(p), {"Place " + std::to_string(p) + "."});
    for (int d = 1; d <= 15; ++d) place.Exit(d, d + 1);
  }
  return adventure;
}

TEST(Dispatch, DirectionWordsAndTheirShortForms) {
  const std::string sorry = "Sorry, I dont understand you.";
  // The direction alone decides the reply: SE is 8, so it expects "Place 9." whichever place the
  // step before ended in.
  auto went = [](int direction) {
    return std::vector<std::string>{"Place " + std::to_string(direction + 1) + "."};
  };
  const std::vector<Step> steps = {
      {"NORTH", went(1)},
      {"n", went(1)},
      {"NorthWest", went(2)},
      {"NW", went(2)},
      {"SOUTH", went(3)},
      {"S", went(3)},
      {"NORTHEAST", went(4)},
      {"NE", went(4)},
      {"EAST", went(5)},
      {"E", went(5)},
      {"SOUTHWEST", went(6)},
      {"SW", went(6)},
      {"WEST", went(7)},
      {"W", went(7)},
      {"SOUTHEAST", went(8)},
      {"SE", went(8)},
      {"UP", went(9)},
      {"U", went(9)},
      {"DOWN", went(10)},
      {"D", went(10)},
      {"CLIMB", went(11)},
      {"JUMP", went(12)},
      {"IN", went(13)},
      {"OUT", went(14)},
      {"CROSS", went(15)},
      {"GO NORTH", went(1)},
      {"GO N", went(1)},
      {"GO SE", went(8)},
      {"C", {sorry}},
      {"J", {sorry}},
      {"O", {sorry}},
      {"NORT", {sorry}},
      {"GO", {sorry}},
      {"GO GO", {sorry}},
      {"NORTH DOOR", {"Directions need only one word, up, down climb etc."}},
  };
  PlaySteps(Crossroads(), steps);
}

TEST(Dispatch, PrefixEntriesTakeLongerWordsWholeWordEntriesDoNot) {
  TestAdventure adventure;
  // Direction 3 is south and leads back into the same hall, which gives EXITS one name to list.
  adventure.Place(1, "in a hall", {"A hall."}).Exit(3, 1);
  const std::string sorry = "Sorry, I dont understand you.";
  const std::vector<std::string> nothing = {"You are carrying nothing."};
  const std::vector<std::string> hall = {"A hall."};
  // SCORPION passes for SCORE, while GETS and LOOKS are refused. A question repeats the typed word
  // in small letters, so EXAMS gives "exams what?". After GO, LOOK and EAT still work but EXITS
  // and INVENTORY do not. QUIT ends the program, so it has to stay the last step.
  const std::vector<Step> steps = {
      {"I", nothing},
      {"INV", nothing},
      {"INVENTORY", nothing},
      {"INVESTIGATE", nothing},
      {"LIST", nothing},
      {"LISTEN", nothing},
      {"SCORE", {"You score is 1 points."}},
      {"SCORPION", {"You score is 1 points."}},
      {"DESC", hall},
      {"DESCEND", hall},
      {"EXITS", {"Obvious exits are South."}},
      {"EXIT", {"Obvious exits are South."}},
      {"THROW KNIFE", {"You are not carrying anything."}},
      {"EXAM", {"exam what?"}},
      {"EXAMINE", {"examine what?"}},
      {"EXAMS", {"exams what?"}},
      {"EAT", {"eat what?"}},
      {"TAKEN", {"taken what?"}},
      {"GET", {"get what?"}},
      {"LOOK", {"You are in a hall"}},
      {"GO LOOK", {"You are in a hall"}},
      {"GO EAT", {"eat what?"}},
      {"GO EXITS", {sorry}},
      {"GO INVENTORY", {sorry}},
      {"HELP", {"sorry, I can suggest nothing"}},
      {"SHITS", {"Aaaah...That was just what I needed."}},
      {"PISS", {"Aaaah...What a relief that was!."}},
      {"FUCK", {"Go wash your mouth out!"}},
      {"GETS", {sorry}},
      {"EATS", {sorry}},
      {"LOOKS", {sorry}},
      {"HELPME", {sorry}},
      {"QUITE", {sorry}},
      {"*COLOURS", {sorry}},
      {"OPEN", {sorry}},
      {"QUIT", {}},
  };
  PlaySteps(adventure, steps);
}

TEST(Dispatch, QuitEndsTheProgramAtOnce) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."});
  // SCORE is queued as a witness: if the game went on after QUIT, its keys would be used up and
  // its reply would show.
  ScriptedRun run(adventure, {"QUIT", "SCORE"}, {.seed = 7, .title = false});
  run.UntilScriptEnds();
  EXPECT_EQ(run.Keys().Pending(), 6u);  // "SCORE" and Enter are never read
  EXPECT_EQ(run.FindLine("You score is 1 points."), -1);
}

}  // namespace
}  // namespace fablemoor
