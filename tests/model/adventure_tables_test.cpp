// The number lines of a loaded adventure, converted once at load.
#include <gtest/gtest.h>

#include <cmath>

#include "model/adventure_model.h"
#include "model/failure.h"
#include "rules/object_placement.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::TestAdventure;

// The number lines as play reads them, converted at load: odd forms keep
// their values, and a value no 16-bit number holds fails only where play
// turns it into one.
TEST(LoadedNumbers, KeepTheValuesTheirTextsRead) {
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

}  // namespace
}  // namespace fablemoor
