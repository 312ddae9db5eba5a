// The two actions of a rule: flag tests, required objects, texts, score,
// result objects and linked objects, played through whole runs.
#include "rules/rule_actions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "command_replies.h"
#include "expect_failure.h"
#include "model/failure.h"
#include "recording_console.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedRun;
using testing::TestAdventure;

using Rows = std::vector<std::string>;

using testing::Played;

// Plays the lines in one new game and returns the rows printed for each with the state after the
// last.
Played Play(const TestAdventure& adventure, const std::vector<std::string>& lines) {
  return testing::PlayLines(adventure, lines);
}

// An object that starts at `place`, carried for -1: a start place of 0 or less
// is taken from field 7.
void Carriable(TestAdventure& adventure, int o, std::string description, std::string noun,
               int place) {
  adventure.Object(o, std::move(description), std::move(noun), place)
      .Field(ObjectLine::kLinkPlace, std::to_string(place));
}

// A box at every place that OPEN BOX opens and SHUT BOX shuts again.
TestAdventure BoxAdventure() {
  // Tests below build on rule 1: they read RuleFlag[1], tie objects to it by number and add their
  // own rules in slot 2.
  TestAdventure adventure;
  adventure.Place(1, "a cellar", {"A cellar."});
  adventure.Rule(1, "0")
      .Field(RuleLine::kVerb, "open")
      .Field(RuleLine::kNoun, "box")
      .Field(RuleLine::kReply1, "Opened.")
      .Field(RuleLine::kReply2, "Creak.")
      .Field(RuleLine::kUndoVerb, "shut")
      .Field(RuleLine::kUndoNoun, "box")
      .Field(RuleLine::kUndoReply1, "Shut.");
  return adventure;
}

// The first action is refused while the flag is 1, the second while it is 0. Doing the first sets
// the flag and adds 10, doing the second clears it and takes 9; a refusal changes neither. Open,
// shut and open again gives 1 + 10 - 9 + 10 = 12.
TEST(RuleActions, FlagTestsTextsAndScore) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<Rows> replies;
    int score;  // after the point for seeing place 1
    int flag;
  };
  const Case cases[] = {
      {{"OPEN BOX"}, {{"Opened.", "Creak."}}, 11, 1},
      {{"OPEN BOX", "OPEN BOX"}, {{"Opened.", "Creak."}, {"You have already done that!"}}, 11, 1},
      {{"SHUT BOX"}, {{"You can't do that yet."}}, 1, 0},
      {{"OPEN BOX", "SHUT BOX"}, {{"Opened.", "Creak."}, {"Shut."}}, 2, 0},
      {{"OPEN BOX", "SHUT BOX", "OPEN BOX"},
       {{"Opened.", "Creak."}, {"Shut."}, {"Opened.", "Creak."}},
       12,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back() + " after " + std::to_string(c.lines.size() - 1));
    const Played played = Play(BoxAdventure(), c.lines);
    EXPECT_EQ(played.replies, c.replies);
    EXPECT_EQ(played.state.Score, c.score);
    EXPECT_EQ(played.state.RuleFlag[1], c.flag);
  }
}

// A required object must be in the hands, place -1; lying beside the player is not enough. With 3
// and 4 required and 7 the result, {-1, -1, 1, 2} becomes {0, 0, 1, -1}: used up objects go to 0,
// the result to -1. A refusal moves nothing.
TEST(RuleActions, RequiredObjectsAndTheResultObject) {
  struct Case {
    const char* name;
    // At 0 nothing is asked for, not even field 11: the first case succeeds with object 5 lying at
    // place 2.
    const char* f10;
    // Used up on success even when it was not checked, as object 5 going from 2 to 0 shows.
    const char* f11;
    // -1 uses up the required objects and gives nothing; 0 leaves them with the player. A required
    // object named here ends carried: 3 stays at -1.
    const char* f12;
    std::array<int, 4> before;  // starting places of objects 3, 4, 5 and 7
    Rows reply;
    std::array<int, 4> after;
  };
  const Rows done = {"Done."};
  const Rows refused = {"You lack something.", "Look around."};
  const Case cases[] = {
      {"nothing required, field 11 used up", "0", "5", "-1", {1, 1, 2, 2}, done, {1, 1, 0, 2}},
      {"required object lies here", "3", "", "-1", {1, 1, 1, 1}, refused, {1, 1, 1, 1}},
      {"both used up, 7 handed over", "3", "4", "7", {-1, -1, 1, 2}, done, {0, 0, 1, -1}},
      {"second required object missing", "3", "4", "-1", {-1, 1, 1, 1}, refused, {-1, 1, 1, 1}},
      {"the result is a required object", "3", "0", "3", {-1, 1, 1, 1}, done, {-1, 1, 1, 1}},
      {"result 0 changes nothing", "3", "4", "0", {-1, -1, 1, 1}, done, {-1, -1, 1, 1}},
      {"a real number names the rounded object",
       "3.4",
       "",
       "-1",
       {-1, 1, 1, 1},
       done,
       {0, 1, 1, 1}},
      {"an object above the table is never carried",
       "150",
       "",
       "-1",
       {-1, -1, 1, 1},
       refused,
       {-1, -1, 1, 1}},
      {"a negative object is never carried",
       "-1",
       "",
       "-1",
       {-1, -1, 1, 1},
       refused,
       {-1, -1, 1, 1}},
      {"a negative second object is never carried",
       "3",
       "-1",
       "-1",
       {-1, -1, 1, 1},
       refused,
       {-1, -1, 1, 1}},
      {"objects outside the table are not set",
       "0",
       "150",
       "500",
       {-1, -1, 1, 1},
       done,
       {-1, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdventure adventure;
    adventure.Place(1, "a forge", {"A forge."});
    const int objects[] = {3, 4, 5, 7};
    for (std::size_t i = 0; i < 4; ++i)
      Carriable(adventure, objects[i], "thing", "THING" + std::to_string(objects[i]), c.before[i]);
    // Six more carried objects: handing over knows no carrying limit.
    for (int o = 10; o < 16; ++o) Carriable(adventure, o, "pebble", "PEBBLE", -1);
    adventure.Rule(1, "0")
        .Field(RuleLine::kVerb, "mend")
        .Field(RuleLine::kNoun, "kit")
        .Field(RuleLine::kNeeds, c.f10)
        .Field(RuleLine::kNeeds2, c.f11)
        .Field(RuleLine::kResult, c.f12)
        .Field(RuleLine::kReply1, "Done.")
        .Field(RuleLine::kRefusal1, "You lack something.")
        .Field(RuleLine::kRefusal2, "Look around.");
    const Played played = Play(adventure, {"MEND KIT"});
    EXPECT_EQ(played.replies.at(0), c.reply);
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(played.state.ObjectPlace[objects[i]], c.after[i]) << objects[i];
    // Success adds 10 to the point for seeing place 1; a refusal leaves the flag at 0, so the rule
    // can be tried again.
    const bool succeeded = c.reply == done;
    EXPECT_EQ(played.state.RuleFlag[1], succeeded ? 1 : 0);
    EXPECT_EQ(played.state.Score, succeeded ? 11 : 1);
  }
}

// OPEN GATE has to come first, since the second action is refused while the flag is 0. Locking
// then uses up object 4, from -1 to 0, and leaves 1 + 10 - 9 = 2 points; a refusal keeps the flag
// at 1 and the score at 11.
TEST(RuleActions, TheSecondActionUsesItsOwnFields) {
  struct Case {
    int object_4;
    const char* needs2;
    Rows reply;
    int object_4_after;
    int flag;
  };
  const Case cases[] = {{-1, "", {"Locked again."}, 0, 0},
                        {1, "", {"You need the lock."}, 1, 1},
                        // A negative second object is never carried.
                        {-1, "-1", {"You need the lock."}, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.object_4) + " " + c.needs2);
    TestAdventure adventure = BoxAdventure();
    Carriable(adventure, 4, "a lock", "LOCK", c.object_4);
    // The first refusal text of the second action is not filled, so the single expected row shows
    // that an empty text prints no blank row.
    adventure.Rule(2, "1")
        .Field(RuleLine::kVerb, "open")
        .Field(RuleLine::kNoun, "gate")
        .Field(RuleLine::kReply1, "Open.")
        .Field(RuleLine::kUndoVerb, "lock")
        .Field(RuleLine::kUndoNoun, "gate")
        .Field(RuleLine::kUndoNeeds, "4")
        .Field(RuleLine::kUndoNeeds2, c.needs2)
        .Field(RuleLine::kUndoResult, "-1")
        .Field(RuleLine::kUndoReply1, "Locked again.")
        .Field(RuleLine::kUndoRefusal2, "You need the lock.");
    const Played played = Play(adventure, {"OPEN GATE", "LOCK GATE"});
    EXPECT_EQ(played.replies.at(1), c.reply);
    EXPECT_EQ(played.state.ObjectPlace[4], c.object_4_after);
    EXPECT_EQ(played.state.RuleFlag[2], c.flag);
    EXPECT_EQ(played.state.Score, c.flag == 0 ? 2 : 11);
  }
}

// Object 3 is not set up here, so the need cannot be met. The answer is no row at all, neither a
// blank one nor a stock message.
TEST(RuleActions, ARefusalWithoutTextsPrintsNothing) {
  TestAdventure adventure = BoxAdventure();
  adventure.Rule(2, "1")
      .Field(RuleLine::kVerb, "lift")
      .Field(RuleLine::kNoun, "lid")
      .Field(RuleLine::kNeeds, "3")
      .Field(RuleLine::kReply1, "Lifted.");
  EXPECT_EQ(Play(adventure, {"LIFT LID"}).replies.at(0), Rows{});
}

// An appear rule brings an object from nowhere to its field 5 on the first action. A link works
// both ways: with sense 0 the first action sends the object to 0 and the second to field 7, with
// sense 1 the reverse. So {3, 0, 5, 1, 0} goes 3, 0, 5 over OPEN BOX and SHUT BOX.
TEST(RuleActions, LinkedObjectsMoveForwardAndBackward) {
  struct Case {
    const char* name;
    // In order: start place, appear rule, link place, link rule, link sense.
    std::array<const char*, 5> fields;  // object fields 5 to 9
    std::vector<std::string> lines;
    int place;
  };
  // With appear rule 1 the coin starts at 0, not at 12. Once GIVE COIN has put it at -1 it is no
  // longer nowhere, so opening leaves it there.
  const Case cases[] = {
      {"brought into play at field 5", {"12", "1", "", "", ""}, {"OPEN BOX"}, 12},
      {"backward leaves a brought object", {"12", "1", "", "", ""}, {"OPEN BOX", "SHUT BOX"}, 12},
      {"brought only when nowhere", {"12", "1", "", "", ""}, {"GIVE COIN", "OPEN BOX"}, -1},
      {"sense 0 vanishes forward, from the hands",
       {"3", "0", "5", "1", "0"},
       {"GIVE COIN", "OPEN BOX"},
       0},
      {"sense 0 goes to field 7 backward", {"3", "0", "5", "1", "0"}, {"OPEN BOX", "SHUT BOX"}, 5},
      {"sense 1 goes to field 7 forward", {"3", "0", "5", "1", "1"}, {"OPEN BOX"}, 5},
      {"sense 1 vanishes backward", {"3", "0", "5", "1", "1"}, {"OPEN BOX", "SHUT BOX"}, 0},
      {"sense 2 never moves", {"3", "0", "5", "1", "2"}, {"OPEN BOX", "SHUT BOX", "OPEN BOX"}, 3},
      {"field 7 of -1 hands it over", {"3", "0", "-1", "1", "1"}, {"OPEN BOX"}, -1},
      {"fields 6 and 8 on one rule: field 7 wins", {"12", "1", "5", "1", "1"}, {"OPEN BOX"}, 5},
      {"another rule's link does nothing", {"3", "0", "5", "2", "0"}, {"OPEN BOX"}, 3},
      {"a place beyond the places is kept", {"3", "0", "999", "1", "1"}, {"OPEN BOX"}, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdventure adventure = BoxAdventure();
    // Field 5 goes in as the start place, so the loop begins at field 6, whose value is fields[1].
    auto& object = adventure.Object(1, "a coin", "COIN", c.fields[0]);
    for (int k = 6; k <= 9; ++k) object.Field(k, c.fields[static_cast<std::size_t>(k - 5)]);
    // GIVE COIN hands the coin over, wherever it is.
    adventure.Rule(2, "0")
        .Field(RuleLine::kVerb, "give")
        .Field(RuleLine::kNoun, "coin")
        .Field(RuleLine::kResult, "1");
    EXPECT_EQ(Play(adventure, c.lines).state.ObjectPlace[1], c.place);
  }
}

// Only the first action brings an object into play: one that left play again
// (eaten here) stays out when the second action is done.
TEST(RuleActions, TheSecondActionBringsNothingIntoPlay) {
  TestAdventure adventure = BoxAdventure();
  // Field 5 is -1, so OPEN BOX puts the cake from nowhere into the hands. Eating returns it to 0,
  // where an appear rule would find it again: if SHUT BOX fetched it too, the last command would
  // list it.
  adventure.Object(1, "a cake", "CAKE", -1)
      .Field(ObjectLine::kAppearRule, "1")
      .Field(ObjectLine::kKind, "A");
  const Played played = Play(adventure, {"OPEN BOX", "EAT CAKE", "SHUT BOX", "I"});
  EXPECT_EQ(played.replies.at(1), Rows{"That was just what you needed!"});
  EXPECT_EQ(played.replies.at(3), Rows{"You are carrying nothing."});
  EXPECT_EQ(played.state.ObjectPlace[1], 0);
}

// The result hands the gem over, 3 to -1, then the link with sense 0 sends it to 0. In the other
// order it would end at -1. Its link place, 4, is for the second action.
TEST(RuleActions, ALinkRunsAfterTheResultObjectAndOverridesIt) {
  TestAdventure adventure = BoxAdventure();
  adventure.Rule(1, "0")
      .Field(RuleLine::kVerb, "open")
      .Field(RuleLine::kNoun, "box")
      .Field(RuleLine::kResult, "2");
  adventure.Object(2, "a gem", "GEM", 3)
      .Field(ObjectLine::kLinkRule, "1")
      .Field(ObjectLine::kLinkSense, "0")
      .Field(ObjectLine::kLinkPlace, "4");
  EXPECT_EQ(Play(adventure, {"OPEN BOX"}).state.ObjectPlace[2], 0);
}

// 99999 is above 32767, the largest 16-bit number, so the command stops the game. A number such as
// 150 fits, lies outside the object table and just counts as not carried.
TEST(RuleActions, AnObjectNumberBeyondSixteenBitsIsAFailure) {
  TestAdventure adventure = BoxAdventure();
  adventure.Rule(2, "0")
      .Field(RuleLine::kVerb, "mend")
      .Field(RuleLine::kNoun, "kit")
      .Field(RuleLine::kNeeds, "99999");
  ScriptedRun run(adventure, {"MEND KIT"}, {.title = false});
  EXPECT_EQ(testing::FailureOf([&] { run.UntilScriptEnds(); }), FailureCode::kOverflow);
}

// The score changes as a 16-bit number: a change past either end is an
// overflow failure, and a change that reaches the end is not.
TEST(RuleActions, TheScoreChangeIsCheckedAgainstSixteenBits) {
  // The first action adds 10: 32757 reaches 32767 and fits, 32758 would reach 32768. The second
  // takes 9: -32759 reaches -32768 and fits, -32760 would reach -32769.
  struct Case {
    int flag;
    int score;
    std::optional<int> after;  // nothing: an overflow failure
  };
  const Case cases[] = {
      {0, 32757, 32767},
      {0, 32758, std::nullopt},
      {1, -32759, -32768},
      {1, -32760, std::nullopt},
  };
  const auto loaded = BoxAdventure().Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flag) + " " + std::to_string(c.score));
    testing::RecordingConsole console;
    Game game(*loaded, console);
    game.state.RuleFlag[1] = static_cast<std::int16_t>(c.flag);
    game.state.Score = static_cast<std::int16_t>(c.score);
    // The action is called directly on a state set by hand. The flag must be one that the action
    // accepts, or a refusal would leave the score unchanged and prove nothing.
    const auto failure = testing::FailureOf(
        [&] { c.flag == 0 ? PerformFirstAction(game, 1) : PerformSecondAction(game, 1); });
    if (c.after) {
      EXPECT_EQ(failure, std::nullopt);
      EXPECT_EQ(game.state.Score, *c.after);
    } else {
      EXPECT_EQ(failure, FailureCode::kOverflow);
    }
  }
}

// The objects of the last slot move with their rule like any other.
TEST(RuleActions, TheLastObjectSlotIsLinkedToo) {
  // One object hangs on rule 1 by a link, the other by an appear rule. Opening takes the bell from
  // 3 to 7 and the rope from nowhere to 6; shutting sends the bell to 0.
  TestAdventure adventure = BoxAdventure();
  adventure.Object(120, "a bell", "BELL", 3)
      .Field(ObjectLine::kLinkRule, "1")
      .Field(ObjectLine::kLinkSense, "1")
      .Field(ObjectLine::kLinkPlace, "7");
  adventure.Object(119, "a rope", "ROPE", 6).Field(ObjectLine::kAppearRule, "1");
  const Played opened = Play(adventure, {"OPEN BOX"});
  EXPECT_EQ(opened.state.ObjectPlace[120], 7);
  EXPECT_EQ(opened.state.ObjectPlace[119], 6);
  EXPECT_EQ(Play(adventure, {"OPEN BOX", "SHUT BOX"}).state.ObjectPlace[120], 0);
}

// A loaded game may hold a flag of neither 0 nor 1: neither action refuses
// it, and each leaves its own value, 1 or 0.
TEST(RuleActions, AnOddFlagIsSetToTheActionsOwnValue) {
  struct Case {
    int flag;
    bool first;
    int flag_after;
    int score_after;
  };
  // No turn is played, so the score starts at 0 without the point for place 1: 0 + 10 = 10 and 0 -
  // 9 = -9. The flag is overwritten, not counted up or down.
  const Case cases[] = {{2, true, 1, 10}, {2, false, 0, -9}, {-1, true, 1, 10}, {-1, false, 0, -9}};
  const auto loaded = BoxAdventure().Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flag) + (c.first ? " first" : " second"));
    testing::RecordingConsole console;
    Game game(*loaded, console);
    game.state.RuleFlag[1] = static_cast<std::int16_t>(c.flag);
    c.first ? PerformFirstAction(game, 1) : PerformSecondAction(game, 1);
    EXPECT_EQ(game.state.RuleFlag[1], c.flag_after);
    EXPECT_EQ(game.state.Score, c.score_after);
    EXPECT_EQ(console.TakeLines(), c.first ? Rows({"Opened.", "Creak."}) : Rows({"Shut."}));
  }
}

}  // namespace
}  // namespace fablemoor
