#include "commands/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_replies.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::Replies;
using testing::ScriptedRun;
using testing::TestAdventure;

struct Case {
  std::string command;
  std::vector<std::string> reply;
};

// Runs the commands one after another and compares each command's reply.
void ExpectReplies(const TestAdventure& adventure, const std::vector<Case>& cases) {
  std::vector<std::string> script;
  for (const Case& c : cases) script.push_back(c.command);
  ScriptedRun run(adventure, script, {.seed = 7, .title = false});
  run.UntilScriptEnds();
  const auto replies = Replies(run);
  ASSERT_GE(replies.size(), cases.size()) << run.TranscriptText();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].command);
    EXPECT_EQ(replies[i], cases[i].reply);
  }
}

// Every place has an exit in every direction d, to place d + 1, so the
// description shown after a command names the direction it took.
TestAdventure Crossroads() {
  TestAdventure adventure;
  for (int p = 1; p <= 16; ++p) {
    auto& place = adventure.Place(p, "at place " + std::to_string(p),
                                  {"Place " + std::to_string(p) + "."});
    for (int d = 1; d <= 15; ++d) place.Exit(d, d + 1);
  }
  return adventure;
}

TEST(Dispatch, DirectionWordsAndTheirShortForms) {
  const std::string sorry = "Sorry, I dont understand you.";
  auto went = [](int direction) {
    return std::vector<std::string>{"Place " + std::to_string(direction + 1) + "."};
  };
  ExpectReplies(Crossroads(), {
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
                                  {"NORTH DOOR",
                                   {"Directions need only one word, up, down climb etc."}},
                              });
}

TEST(Dispatch, PrefixEntriesTakeLongerWordsWholeWordEntriesDoNot) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."}).Exit(3, 1);
  const std::string sorry = "Sorry, I dont understand you.";
  const std::vector<std::string> nothing = {"You are carrying nothing."};
  const std::vector<std::string> hall = {"A hall."};
  ExpectReplies(adventure, {
                               {"I", nothing},
                               {"INV", nothing},
                               {"INVENTORY", nothing},
                               {"INVESTIGATE", nothing},
                               {"LIST", nothing},
                               {"LISTEN", nothing},
                               {"SCORE", {"You score is 1 points."}},
                               {"SCORPION", {"You score is 1 points."}},
                               {"COMMENT", {"Some of the more important commands are:", "",
                                            "      *TEXT <n> - change length of descriptions",
                                            "LOAD <filename> - load a previously saved game",
                                            "SAVE <filename> - save the game at current position",
                                            "           QUIT - exit from adventure",
                                            "        *COLOUR - change colour of descriptive text",
                                            "",
                                            "also, North,South,East,West,Northeast,Northwest,"
                                            "Southeast,Southwest,",
                                            " Up,Down,In,Out,Climb,Jump,N,S,E,W,NE,NW,SE,SW,U,D,"
                                            "Eat,Drop,Throw,",
                                            " Exam,Examine,I,Inv,Inventory,List,Take,Get,Look,"
                                            "Desc,Describe,",
                                            " Help and Score.", "",
                                            "(These are not the only commands)", ""}},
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
                           });
}

TEST(Dispatch, QuitEndsTheProgramAtOnce) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."});
  ScriptedRun run(adventure, {"QUIT", "SCORE"}, {.seed = 7, .title = false});
  run.UntilScriptEnds();
  EXPECT_EQ(run.Keys().Pending(), 6u);  // "SCORE" and Enter are never read
  EXPECT_EQ(run.FindLine("You score is 1 points."), -1);
}

}  // namespace
}  // namespace fablemoor
