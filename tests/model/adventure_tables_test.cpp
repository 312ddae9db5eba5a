// The tables of a loaded adventure: the number lines converted once at load,
// what play asks on every turn found then, and the last slot of every table
// in play.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "command_replies.h"
#include "model/adventure_model.h"
#include "model/failure.h"
#include "model/rule_places.h"
#include "rules/object_placement.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::TestAdventure;

// The number lines as play reads them, converted at load: odd forms keep
// their values, and a value no 16-bit number holds fails only where play
// turns it into one.
TEST(AdventureTables, KeepTheValuesTheirTextsRead) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall");
  adventure.Object(1, "a lamp", "LAMP", "2.5").Field(ObjectLine::kLinkRule, "12abc");
  adventure.Object(2, "a coin", "COIN", "1E400").Field(ObjectLine::kLinkSense, " -3");
  adventure.Rule(1, ".5", "x").Field(RuleLine::kResult, "25e-1").Field(RuleLine::kVerb, "7up");
  adventure.Finale("1E1", "+4", "");
  const auto loaded = adventure.Load();
  const ObjectRecord& lamp = loaded->ObjectField[1];
  const ObjectRecord& coin = loaded->ObjectField[2];
  const RuleRecord& rule = loaded->RuleField[1];
  EXPECT_EQ(Number(lamp, ObjectLine::kPlace), 2.5);
  EXPECT_EQ(Number(lamp, ObjectLine::kLinkRule), 12);
  EXPECT_EQ(Number(lamp, ObjectLine::kAppearRule), 0);
  EXPECT_TRUE(std::isinf(Number(coin, ObjectLine::kPlace)));
  EXPECT_EQ(Number(coin, ObjectLine::kLinkSense), -3);
  EXPECT_EQ(Field(coin, ObjectLine::kPlace), "1E400");  // the text stays
  EXPECT_EQ(Number(rule, RuleLine::kPlace), 0.5);
  EXPECT_EQ(Number(rule, RuleLine::kPlace2), 0);
  EXPECT_EQ(Number(rule, RuleLine::kResult), 2.5);
  EXPECT_EQ(Number(rule, RuleLine::kVerb), 7);  // a text line read as a number when asked
  EXPECT_EQ(loaded->FinaleNumber(FinaleField::kPlace), 10);
  EXPECT_EQ(loaded->FinaleNumber(FinaleField::kObject), 4);
  EXPECT_EQ(loaded->FinaleNumber(FinaleField::kRule), 0);
  EXPECT_EQ(Number(loaded->ObjectField[3], ObjectLine::kPlace), 0);  // an empty slot
  GameState state;
  EXPECT_EQ(NewGamePlace(*loaded, state, 1), 2);  // 2.5 rounds to the even 2
  try {
    PlaceObjectsForNewGame(*loaded, state);
    ADD_FAILURE() << "placed";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Code(), FailureCode::kOverflow);
  }
}

// The rules ForEachRuleNaming gives for a place, in the order it gives them.
std::vector<int> RulesNaming(const Adventure& adventure, int place) {
  std::vector<int> rules;
  ForEachRuleNaming(adventure, place, [&](int r) { rules.push_back(r); });
  return rules;
}

// What play asks on every turn, found once at load: the rules by place (the
// first and the last slots, places 0 and 200, and numbers beyond the table),
// the dark and deadly places and the lights.
TEST(AdventureTables, RulesByPlaceDarkDeadlyAndLights) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall").Dark("Yes").Deadly("no");
  adventure.Place(2, "in a pit").Deadly("yEs");
  adventure.Place(200, "at the end").Dark("YES").Deadly("YES");
  adventure.Place(199, "near the end").Dark("YES ");
  adventure.Rule(1, "200", "-7");
  adventure.Rule(2, "3", "3");  // named once
  adventure.Rule(3, "0", "");
  adventure.Rule(4, "199.5", "250");
  adventure.Rule(5, "-1", "201");
  adventure.Rule(199, "3", "0");
  adventure.Rule(200, "250", "200");
  adventure.Object(1, "a torch", "TORCH", 1).Field(ObjectLine::kKind, "b");
  adventure.Object(2, "a candle", "CANDLE", 1).Field(ObjectLine::kKind, "B ");
  adventure.Object(60, "a lamp", "LAMP", 1).Field(ObjectLine::kKind, "B");
  adventure.Object(120, "a star", "STAR", 1).Field(ObjectLine::kKind, "b");
  const auto loaded = adventure.Load();
  EXPECT_EQ(RulesNaming(*loaded, 200), (std::vector<int>{1, 200}));
  EXPECT_EQ(RulesNaming(*loaded, 3), (std::vector<int>{2, 199}));
  EXPECT_EQ(RulesNaming(*loaded, 199), (std::vector<int>{}));
  EXPECT_EQ(RulesNaming(*loaded, 250), (std::vector<int>{4, 200}));
  EXPECT_EQ(RulesNaming(*loaded, 201), (std::vector<int>{5}));
  EXPECT_EQ(RulesNaming(*loaded, -1), (std::vector<int>{5}));
  EXPECT_EQ(RulesNaming(*loaded, -7), (std::vector<int>{1}));
  // Place 0: every empty slot reads 0 in both lines, and rules 3 and 199 say 0.
  std::vector<int> at_zero;
  for (int r = 3; r <= 199; ++r)
    if (r != 4 && r != 5) at_zero.push_back(r);
  EXPECT_EQ(RulesNaming(*loaded, 0), at_zero);
  const int dark[] = {1, 200};
  const int deadly[] = {2, 200};
  for (int p = 0; p <= PlaceCount; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(loaded->PlaceDark[p], p == dark[0] || p == dark[1]);
    EXPECT_EQ(loaded->PlaceDeadly[p], p == deadly[0] || p == deadly[1]);
  }
  ASSERT_EQ(loaded->LightSourceCount, 3);
  EXPECT_EQ(loaded->LightSources[0], 1);
  EXPECT_EQ(loaded->LightSources[1], 60);
  EXPECT_EQ(loaded->LightSources[2], 120);
}

// Place 200, object 120 and rule 200, the last slot of each table, in play.
TEST(AdventureTablesInPlay, ThePlaceObjectAndRuleInTheLastSlotsPlay) {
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
