// The turn start: the prompt, the line read and split into verb, noun and
// prefix, and the line editor's keys.
#include "commands/turn_start.h"

#include <gtest/gtest.h>

#include "command_replies.h"
#include "commands/turn_start.h"
#include "console/screen_console.h"
#include "display/place_display.h"
#include "play/new_game.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedKeyboard;
using testing::ScriptedRun;
using testing::TestAdventure;

TEST(TurnStart, SplitsTheLineIntoVerbNounAndPrefix) {
  struct Case {
    const char* line;
    const char* verb;
    const char* noun;
    const char* prefix;
  };
  const Case cases[] = {
      {"TAKE LAMP", "TAKE", "LAMP", "TAKE"}, {"NORTH", "NORTH", "", "NORT"},
      {" LAMP", "", "LAMP", "    "},         {"I", "I", "", "I   "},
      {"EXAMINE", "EXAMINE", "", "EXAM"},    {"CUT ROPE", "CUT", "ROPE", "CUT "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    GameState state;
    SplitCommand(state, c.line);
    EXPECT_EQ(state.Verb, c.verb);
    EXPECT_EQ(state.Noun, c.noun);
    EXPECT_EQ(state.VerbPrefix, c.prefix);
  }
}

TEST(TurnStart, PromptsReadsAgainOnEmptyLinesAndRefusesLongerCommands) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  ScriptedRun run(adventure, {"", "   ", "take  lamp", "put lamp in box", "  lamp", "xyzzy   "},
                  {.title = false});
  run.UntilScriptEnds();
  const std::vector<std::string> expected = {
      "",  // the empty line after an introduction with no lines
      "A hall.",
      "",
      "What now ?",
      "",  // the line of blanks; the empty line only moved the cursor down
      "take  lamp",
      "Stick to simple one or two word commands",
      "",
      "What now ? put lamp in box",
      "Stick to simple one or two word commands",
      "",
      "What now ?   lamp",
      "Stick to simple one or two word commands",
      "",
      "What now ? xyzzy",
      "Sorry, I dont understand you.",
      "",
      "What now ?",
  };
  EXPECT_EQ(run.Transcript(), expected) << run.TranscriptText();
  const int prompt = run.Screen().FindRow("What now ? xyzzy");
  ASSERT_NE(prompt, -1);
  EXPECT_EQ(run.Screen().At(prompt, 1).foreground, 14);
  EXPECT_EQ(run.Screen().At(prompt, 12).foreground, 11);
  EXPECT_EQ(run.Screen().At(prompt + 1, 1).foreground, 15);
}

TEST(TurnStart, TheLineEditorKeys) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  ScriptedRun run(adventure, {}, {.title = false});
  for (int key : std::initializer_list<int>{'a', 'b', keys::kBackspace, 'c', keys::kLeft,
                                            keys::kLeft, keys::kLeft, 'q', 'r', 's', keys::kEscape,
                                            'x', 200, 127, 7, 'y', keys::kEnter})
    run.Keys().Press(key);
  for (int key :
       std::initializer_list<int>{'n', 'o', 'p', keys::kLeft, keys::kLeft, 'e', keys::kEnter})
    run.Keys().Press(key);
  run.Keys().Type(std::string(300, 'z'));
  run.UntilScriptEnds();
  EXPECT_NE(run.FindLine("What now ? xy"), -1) << run.TranscriptText();
  EXPECT_NE(run.FindLine("What now ? ne"), -1) << run.TranscriptText();  // Left erases too
  // The 300 keys keep only 255 characters: 11 + 255 columns, three rows.
  const int row = run.FindLine("What now ? " + std::string(69, 'z'));
  ASSERT_NE(row, -1) << run.TranscriptText();
  EXPECT_EQ(run.Transcript()[row + 1], std::string(80, 'z'));
  EXPECT_EQ(run.Transcript()[row + 2], std::string(80, 'z'));
  EXPECT_EQ(run.Transcript()[row + 3], std::string(26, 'z'));
}

// The carried count is recounted before every line is read: objects that a
// new game, an action rule or EAT put into or out of the hands count at once.
TEST(TurnStart, TheCarriedCountIsRecountedBeforeEveryCommand) {
  TestAdventure adventure;
  adventure.Place(1, "a vault", {"A vault."});
  for (int o = 1; o <= 6; ++o)
    adventure.Object(o, "gem " + std::to_string(o), "GEM" + std::to_string(o), -1)
        .Field(ObjectLine::kLinkPlace, "-1");
  adventure.Object(7, "a coin", "COIN", 1);
  adventure.Object(9, "a cake", "CAKE", 1).Field(ObjectLine::kKind, "A");
  adventure.Rule(1, "0")
      .Field(RuleLine::kVerb, "sell")
      .Field(RuleLine::kNoun, "gem")
      .Field(RuleLine::kNeeds, "1")
      .Field(RuleLine::kResult, "-1")
      .Field(RuleLine::kReply1, "Sold.");
  adventure.Rule(2, "0")
      .Field(RuleLine::kVerb, "plead")
      .Field(RuleLine::kNoun, "cake")
      .Field(RuleLine::kResult, "9")
      .Field(RuleLine::kReply1, "Here you are.");
  const std::string too_much = "You are carrying too much, you will have to drop something first!";
  const std::vector<testing::Step> steps = {
      {"TAKE COIN", {too_much}},                                     // six carried from the start
      {"SELL GEM", {"Sold."}},   {"PLEAD CAKE", {"Here you are."}},  // handed over: six again
      {"TAKE COIN", {too_much}}, {"EAT CAKE", {"That was just what you needed!"}},
      {"TAKE COIN", {"Ok."}},
  };
  const GameState state = testing::PlaySteps(adventure, steps);
  EXPECT_EQ(state.CarriedCount, 6);
}

}  // namespace
}  // namespace fablemoor
