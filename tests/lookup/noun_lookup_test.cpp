#include "lookup/noun_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_replies.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedRun;
using testing::TestAdventure;

// The replies to the commands, one game each time.
std::vector<std::vector<std::string>> RepliesTo(const TestAdventure& adventure,
                                                const std::vector<std::string>& commands) {
  return testing::PlayLines(adventure, commands).replies;
}

// Objects 5 and 9 both bear the word LAMP; their stored nouns differ in case
// and their examine texts differ, so the replies tell which one was found.
TEST(NounLookup, TheFirstObjectInPlayWinsElseTheLastOneOutOfPlay) {
  struct Case {
    std::string place5, place9;  // start places; "0" with field 6 set puts it out of play,
                                 // "-1" with field 7 of -1 starts it carried
    std::vector<std::string> reply;
  };
  const Case cases[] = {
      {"2", "1", {"I dont see the lamp here."}},  // 5 lies elsewhere, 9 here: 5 wins
      {"1", "1", {"five"}},
      {"-1", "1", {"five"}},  // carried is in play too
      {"0", "1", {"nine"}},   // 5 out of play, 9 in play
      {"0", "2", {"I dont see the LAMP here."}},
      {"0", "0", {"I dont see the LAMP here."}},  // both out of play: the higher one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place5 + " " + c.place9);
    TestAdventure adventure;
    adventure.Place(1, "in a shed", {"A shed."});
    adventure.Object(5, "a tin lamp", "lamp", c.place5)
        .Field(ObjectLine::kExamine1, "five")
        .Field(ObjectLine::kAppearRule, c.place5 == "0" ? "1" : "0")
        .Field(ObjectLine::kLinkPlace, c.place5 == "-1" ? "-1" : "");
    adventure.Object(9, "an oil lamp", "LAMP", c.place9)
        .Field(ObjectLine::kExamine1, "nine")
        .Field(ObjectLine::kAppearRule, c.place9 == "0" ? "1" : "0");
    const auto replies = RepliesTo(adventure, {"EXAMINE LAMP"});
    ASSERT_GE(replies.size(), 1u);
    EXPECT_EQ(replies[0], c.reply);
  }
}

TEST(NounLookup, TheWordMustBeTypedInFullAndStoredNounsAreUpperCased) {
  TestAdventure adventure;
  adventure.Place(1, "in a shed", {"A shed."});
  adventure.Object(1, "a lamp", "lAmP", 1).Field(ObjectLine::kExamine1, "A lamp.");
  const auto replies = RepliesTo(adventure, {"EXAMINE LAMPS", "EXAMINE LAM", "EXAMINE lamp"});
  ASSERT_GE(replies.size(), 3u);
  EXPECT_EQ(replies[0], std::vector<std::string>{"I don't know what a lamps is."});
  EXPECT_EQ(replies[1], std::vector<std::string>{"I don't know what a lam is."});
  EXPECT_EQ(replies[2], std::vector<std::string>{"A lamp."});
}

// A rule names a word as the noun of its first action (field 9) or of its
// second (field 18); it belongs to the current place only when one of its
// place fields (2 and 3) is that place's number. Field 2 = 0 is not every place.
TEST(NounLookup, RuleNounsAreHereOnlyWhenAPlaceFieldNamesThePlace) {
  const std::string here = "You can't pick that up.";
  const std::string elsewhere = "I can't see it here.";
  struct Case {
    std::string place, place2, field9, field18, reply;
  };
  const Case cases[] = {
      {"1", "", "DOOR", "", here},        {"3", "1", "DOOR", "", here},
      {"3", "4", "DOOR", "", elsewhere},  {"0", "1", "DOOR", "", here},
      {"0", "4", "DOOR", "", elsewhere},  {"0", "", "DOOR", "", elsewhere},
      {"1.5", "", "door", "", elsewhere}, {"1", "", "", "Door", here},
      {"3", "", "", "DOOR", elsewhere},   {"1", "", "DOORS", "", "I don't know what a door is."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place + "," + c.place2 + " " + c.field9 + "/" + c.field18);
    TestAdventure adventure;
    adventure.Place(1, "in a shed", {"A shed."});
    adventure.Rule(12, c.place, c.place2)
        .Field(RuleLine::kNoun, c.field9)
        .Field(RuleLine::kUndoNoun, c.field18);
    const auto replies = RepliesTo(adventure, {"TAKE DOOR"});
    ASSERT_GE(replies.size(), 1u);
    EXPECT_EQ(replies[0], std::vector<std::string>{c.reply});
  }
}

TEST(NounLookup, ARuleOfThisPlaceWinsOverEarlierRulesElsewhere) {
  TestAdventure adventure;
  adventure.Place(1, "in a shed", {"A shed."});
  adventure.Rule(1, "4").Field(RuleLine::kNoun, "DOOR");
  adventure.Rule(2, "1").Field(RuleLine::kUndoNoun, "DOOR");
  adventure.Rule(3, "5").Field(RuleLine::kNoun, "DOOR");
  const auto replies = RepliesTo(adventure, {"EXAMINE DOOR"});
  ASSERT_GE(replies.size(), 1u);
  EXPECT_EQ(replies[0], std::vector<std::string>{"It's not important."});
}

TEST(NounLookup, AnObjectOutOfPlayHidesTheRulesThatNameItsWord) {
  TestAdventure adventure;
  adventure.Place(1, "in a shed", {"A shed."});
  adventure.Object(1, "a door", "DOOR", 1).Field(ObjectLine::kAppearRule, "1");
  adventure.Rule(1, "1").Field(RuleLine::kNoun, "DOOR");
  const auto replies = RepliesTo(adventure, {"TAKE DOOR"});
  ASSERT_GE(replies.size(), 1u);
  EXPECT_EQ(replies[0], std::vector<std::string>{"The door is not here!"});
}

TEST(NounLookup, AMissingNounRepeatsTheTypedVerb) {
  TestAdventure adventure;
  adventure.Place(1, "in a shed", {"A shed."});
  adventure.Object(1, "a lamp", "LAMP", 1);
  const std::string verb = "TAKE" + std::string(71, 'X');
  const auto replies = RepliesTo(adventure, {"TAKE LAMP", "GET", "Exam", "eat", "drop", verb});
  ASSERT_GE(replies.size(), 6u);
  EXPECT_EQ(replies[1], std::vector<std::string>{"get what?"});
  EXPECT_EQ(replies[2], std::vector<std::string>{"exam what?"});
  EXPECT_EQ(replies[3], std::vector<std::string>{"eat what?"});
  EXPECT_EQ(replies[4], std::vector<std::string>{"drop what?"});
  // The verb and " what?" are two items: the second starts a new row. The
  // typed line itself takes the prompt's row and part of the next.
  const std::string typed_rest = verb.substr(80 - 11);
  EXPECT_EQ(replies[5],
            (std::vector<std::string>{typed_rest, "take" + std::string(71, 'x'), " what?"}));
}

TEST(NounLookup, ANounOfBlanksOnlyIsMissing) {
  struct Case {
    const char* noun;
    bool missing;
  };
  const Case cases[] = {{"", true},    {" ", true},   {"   ", true},
                        {" X", false}, {"X ", false}, {"LAMP", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.noun + "'");
    GameState state;
    state.Noun = c.noun;
    EXPECT_EQ(NounMissing(state), c.missing);
  }
}

}  // namespace
}  // namespace fablemoor
