// Whole runs on the virtual screen: a new game without a first place, and the
// last slot of every table in play.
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

TEST(NewGame, AnEmptyPlaceOneEndsTheProgramSilently) {
  TestAdventure adventure;
  adventure.Intro({"never shown"});
  adventure.Place(2, "elsewhere");
  ScriptedRun run(adventure, {"QUIT"});
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  EXPECT_EQ(run.FindLine("never shown"), -1);
  EXPECT_EQ(run.Screen().RowText(14).substr(22, 21), "              Loading");
}

// Place 200, object 120 and rule 200, the last slot of each table, in play.
TEST(LastSlots, ThePlaceObjectAndRuleInTheLastSlotsPlay) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."}).Exit(1, 200);
  adventure.Place(200, "at the end", {"The end of the world."}).Exit(3, 1).Hints("Pull it.", "");
  adventure.Object(120, "a golden chain", "CHAIN", 200)
      .Field(ObjectLine::kExamine1, "It glitters.");
  adventure.Rule(200, "200")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "CHAIN")
      .Field(RuleLine::kNeeds, "120")
      .Field(RuleLine::kReply1, "Ding.")
      .Field(RuleLine::kRefusal1, "You need to hold it.")
      .Field(RuleLine::kOffText1, "A bell hangs here.")
      .Field(RuleLine::kOnText1, "The bell still rings.");
  const std::vector<testing::Step> steps = {
      {"N", {"The end of the world.", "A bell hangs here.", "There is a golden chain here."}},
      {"EXAMINE CHAIN", {"It glitters."}},
      {"PULL CHAIN", {"You need to hold it."}},
      {"TAKE CHAIN", {"Ok."}},
      {"PULL CHAIN", {"Ding."}},
      {"HELP", {"Pull it.", ""}},
      {"LOOK", {"You are at the end", "The bell still rings."}},
      {"SCORE", {"You score is 12 points."}},
      {"S", {"A hall."}},
  };
  const GameState state = testing::PlaySteps(adventure, steps);
  EXPECT_EQ(state.ObjectPlace[120], -1);
  EXPECT_EQ(state.RuleFlag[200], 1);
  EXPECT_EQ(state.Visited[200], 1);
  EXPECT_EQ(state.Here, 1);
}

}  // namespace
}  // namespace fablemoor
