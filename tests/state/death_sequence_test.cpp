#include "state/death_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command_replies.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::Replies;
using testing::ScriptedRun;
using testing::TestAdventure;

using Rows = std::vector<std::string>;

// The first draws of these seeds were taken once from the game's generator:
// 6374 draws 0.400019 and 1 draws 0.417022 (the resurrection succeeds above
// 0.4); 4661 draws 0.399965 and 5 draws 0.221993 (it fails).
constexpr std::uint32_t kJustAbove = 6374;
constexpr std::uint32_t kAbove = 1;
constexpr std::uint32_t kJustBelow = 4661;
constexpr std::uint32_t kBelow = 5;

// The player takes a lamp at place 1, goes north to place 7 and north again
// into a deadly pit at place 3.
TestAdventure PitAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."}).Exit(1, 7);
  adventure.Place(7, "in a passage", {"A passage."}).Exit(1, 3).Exit(3, 1);
  adventure.Place(3, "in a pit", {"A pit of snakes."}).Deadly();
  adventure.Object(1, "a lamp", "LAMP", 1);
  return adventure;
}

const Rows kDeath = {"A pit of snakes.", "", "You are dead.", "",
                     "Do you wish me to try and resurrect you ?"};

Rows Joined(Rows rows, const Rows& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

TEST(DeathSequence, SucceedsWhenTheDrawExceedsFourTenths) {
  const Rows revived = {
      "y", "You enter into a swirling vortex and after a while the mists begin to clear",
      "A hall."};
  const Rows refused = {
      "y", "", "Sorry, but I am unable to revive you.", "", "Do you wish to play again ?", "", "n"};
  struct Case {
    std::uint32_t seed;
    bool revives;
  };
  const Case cases[] = {{kJustAbove, true}, {kAbove, true}, {kJustBelow, false}, {kBelow, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    ScriptedRun run(PitAdventure(), {"TAKE LAMP", "N", "N", "y", "n"},
                    {.seed = c.seed, .title = false});
    EXPECT_EQ(run.UntilScriptEnds(), 0);
    const std::vector<Rows> replies = Replies(run);
    ASSERT_GE(replies.size(), 3u) << run.TranscriptText();
    EXPECT_EQ(replies[2], Joined(kDeath, c.revives ? revived : refused)) << run.TranscriptText();
    // The carried lamp stays at place 7, where the player last moved from, and
    // the player wakes at place 1; after a revival the n is a move north again.
    EXPECT_EQ(run.State().ObjectPlace[1], 7);
    EXPECT_EQ(run.State().Here, c.revives ? 7 : 1);
    EXPECT_EQ(run.State().PreviousPlace, c.revives ? 1 : 7);
  }
}

// Every carried object, the first and the last slot alike, is left where the
// player moved from, revived or not; nothing else moves.
TEST(DeathSequence, EveryCarriedObjectIsLeftWhereThePlayerCameFrom) {
  TestAdventure adventure = PitAdventure();
  adventure.Object(120, "a coin", "COIN", 1);
  adventure.Object(60, "a stone", "STONE", 1);
  adventure.Object(2, "a key", "KEY", 7);
  adventure.Object(119, "a ring", "RING", 0);
  for (const std::uint32_t seed : {kJustAbove, kJustBelow}) {
    SCOPED_TRACE(seed);
    ScriptedRun run(adventure, {"TAKE LAMP", "TAKE COIN", "N", "N", "y"},
                    {.seed = seed, .title = false});
    run.UntilScriptEnds();
    const GameState& state = run.State();
    EXPECT_EQ(state.ObjectPlace[1], 7);
    EXPECT_EQ(state.ObjectPlace[120], 7);
    EXPECT_EQ(state.ObjectPlace[60], 1);
    EXPECT_EQ(state.ObjectPlace[2], 7);
    EXPECT_EQ(state.ObjectPlace[119], 0);
    EXPECT_EQ(state.Here, 1);
  }
}

TEST(DeathSequence, TheRevivedPlayerIsAtPlaceOneWithoutTheBelongings) {
  ScriptedRun run(PitAdventure(), {"TAKE LAMP", "N", "N", "y", "INVENTORY", "N"},
                  {.seed = kJustAbove, .title = false});
  run.UntilScriptEnds();
  const std::vector<Rows> replies = Replies(run);
  ASSERT_EQ(replies.size(), 6u) << run.TranscriptText();
  EXPECT_EQ(replies[3], Rows{"You are carrying nothing."});
  EXPECT_EQ(replies[4], (Rows{"A passage.", "There is a lamp here."}));
}

// A new game resets the description mode, the rule flags, the text colour and
// the generator, but keeps the visited marks. Seed 9 draws 0.010374 (safe in
// the dark), then 0.364461 (deadly), then 0.501875.
TEST(DeathSequence, ResetsModeFlagsColourAndGeneratorButKeepsVisitedPlaces) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."}).Exit(1, 2);
  adventure.Place(2, "in a cellar", {"A cellar."}).Dark().Exit(3, 1);
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "LEVER")
      .Field(RuleLine::kReply1, "Click.")
      .Field(RuleLine::kOnText1, "The lever is down.")
      .Field(RuleLine::kOffText1, "The lever is up.");
  const std::vector<std::string> lines = {"*COL 4",  "*TEXT 2", "PULL LEVER", "N", "W",
                                          "S",       "n",       "y",  // the first game
                                          "*TEXT 3", "DESC",    "N",          "W"};  // the second
  ScriptedRun run(adventure, lines, {.seed = 9, .title = false});
  run.UntilScriptEnds();
  const auto replies = Replies(run);
  const std::vector<Rows> expected = {
      {},
      {},
      {"Click."},
      {"It is dark here"},
      {"Moving around in the dark is very dangerous!", "You cannot move in that direction."},
      {"Moving around in the dark is very dangerous!", "", "You are dead.", "",
       "Do you wish me to try and resurrect you ?", "n", "", "Do you wish to play again ?", "", "y",
       "", "A hall.", "The lever is up."},
      {},
      {"in a hall", "The lever is up."},
      {"It is dark here"},
      {"Moving around in the dark is very dangerous!", "You cannot move in that direction."},
      {},  // the prompt where the script ran out
  };
  EXPECT_EQ(replies, expected) << run.TranscriptText();
  // The second game is drawn in white again.
  const int hall = run.Screen().FindRow("A hall.");
  ASSERT_NE(hall, -1) << run.Screen().Dump();
  EXPECT_EQ(run.Screen().At(hall, 1).foreground, 15);
  EXPECT_EQ(run.Screen().At(hall + 1, 1).foreground, 15);
  EXPECT_EQ(run.State().TextMode, 3);
  EXPECT_EQ(run.State().TextColour, 15);
  EXPECT_EQ(run.State().RuleFlag[1], 0);
  EXPECT_EQ(run.State().Score, 1);  // the unlit cellar, never described, scores again
}

TEST(DeathSequence, ResurrectionLeavesBelongingsWhereThePlayerCameFrom) {
  // Place 1 is safe; its exit north would need the commands; instead the player
  // starts in a deadly place 1 and has never moved, so carried objects leave play.
  TestAdventure adventure;
  adventure.Place(1, "a pit", {"A pit of snakes."}).Deadly("yes");
  adventure.Object(1, "a bag", "BAG", -1).Field(ObjectLine::kLinkPlace, "-1");  // starts carried
  // Seed 1 draws 0.417 first: above 0.4, the resurrection succeeds.
  ScriptedRun run(adventure, {"maybe", " y", "Yes please"}, {.seed = 1, .title = false});
  run.UntilScriptEnds();
  const std::vector<std::string> rows = run.Transcript();
  const std::vector<std::string> expected = {
      "",
      "A pit of snakes.",
      "",
      "You are dead.",
      "",
      "Do you wish me to try and resurrect you ?",
      "maybe",
      "",
      "You are dead.",
      "",
      "Do you wish me to try and resurrect you ?",
      " y",
      "",
      "You are dead.",
      "",
      "Do you wish me to try and resurrect you ?",
      "Yes please",
      "You enter into a swirling vortex and after a while the mists begin to clear",
      "A pit of snakes.",
      "",
      "You are dead.",
      "",
      "Do you wish me to try and resurrect you ?"};
  EXPECT_EQ(rows, expected) << run.TranscriptText();
  EXPECT_EQ(run.State().ObjectPlace[1], 0);
  EXPECT_EQ(run.Screen().At(run.Screen().FindRow("You are dead."), 1).foreground, 14);
}

TEST(DeathSequence, AFailedResurrectionOffersANewGameThatKeepsVisitedPlaces) {
  TestAdventure adventure;
  adventure.Intro({"Welcome."});
  adventure.Place(1, "a pit", {"A pit of snakes."}).Deadly();
  // Seed 5 draws 0.222 first: the resurrection fails.
  ScriptedRun run(adventure, {"y", "what", "Y", "n", "N"}, {.seed = 5, .title = false});
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  const std::vector<std::string> rows = run.Transcript();
  const int sorry = run.FindLine("Sorry, but I am unable to revive you.");
  ASSERT_NE(sorry, -1) << run.TranscriptText();
  const std::vector<std::string> after(rows.begin() + sorry, rows.end());
  const std::vector<std::string> expected = {"Sorry, but I am unable to revive you.",
                                             "",
                                             "Do you wish to play again ?",
                                             "",
                                             "what",
                                             "",
                                             "Do you wish to play again ?",
                                             "",
                                             "Y"};
  ASSERT_GE(after.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 9), expected);
  // The new game shows the introduction again on a cleared screen, and place 1
  // no longer scores: it was visited in the first game.
  EXPECT_EQ(run.Screen().RowText(1).substr(0, 8), "Welcome.");
  EXPECT_EQ(run.State().Score, 0);
  EXPECT_EQ(run.State().Visited[1], 1);
  // Answering n to the resurrection goes straight to the play-again question.
  const int last_dead = run.FindLine("Do you wish me to try and resurrect you ?", sorry);
  ASSERT_NE(last_dead, -1);
  EXPECT_EQ(rows[last_dead + 1], "n");
  EXPECT_EQ(rows[last_dead + 3], "Do you wish to play again ?");
}

// The resurrection question takes the undo key only, the play-again
// question no hot key at all: the others are passed over.
TEST(DeathSequence, TheQuestionsTakeOnlyTheUndoKeyOrNone) {
  ScriptedRun run(PitAdventure(), {"TAKE LAMP", "N", "N"}, {.seed = kBelow, .title = false});
  run.Keys().Press(keys::kHotNewGame);
  run.Keys().Press(keys::kHotExit);
  run.Keys().Press(keys::kHotHelp);
  run.Keys().Type("n");
  run.Keys().Press(keys::kHotUndo);
  run.Keys().Press(keys::kHotNewGame);
  run.Keys().Press(keys::kHotExit);
  run.Keys().Type("n");
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  EXPECT_EQ(run.Keys().Pending(), 0u);
  const std::vector<Rows> replies = Replies(run);
  ASSERT_EQ(replies.size(), 3u) << run.TranscriptText();
  EXPECT_EQ(replies[2], Joined(kDeath, {"n", "", "Do you wish to play again ?", "", "n"}));
}

// An empty answer is no answer: both questions are asked again. An undo
// with nothing to undo goes back to the resurrection question.
TEST(DeathSequence, AnEmptyAnswerOrANothingToUndoAsksAgain) {
  TestAdventure adventure;
  adventure.Place(1, "a pit", {"A pit of snakes."}).Deadly();
  ScriptedRun run(adventure, {}, {.seed = kBelow, .title = false});
  run.Keys().Press(keys::kHotUndo);
  run.Keys().Type("");
  run.Keys().Type("y");
  run.Keys().Type("");
  run.Keys().Type("n");
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  const Rows expected = {"",
                         "A pit of snakes.",
                         "",
                         "You are dead.",
                         "",
                         "Do you wish me to try and resurrect you ?",
                         "",  // the answer line the key ended
                         "Nothing to undo.",
                         "",
                         "You are dead.",
                         "",
                         "Do you wish me to try and resurrect you ?",
                         "",
                         "",
                         "You are dead.",
                         "",
                         "Do you wish me to try and resurrect you ?",
                         "y",
                         "",
                         "Sorry, but I am unable to revive you.",
                         "",
                         "Do you wish to play again ?",
                         "",
                         "",
                         "",
                         "Do you wish to play again ?",
                         "",
                         "n"};
  EXPECT_EQ(run.Transcript(), expected) << run.TranscriptText();
}

}  // namespace
}  // namespace fablemoor
