// The full place display: the description modes and first visits, the rule
// texts and objects of the place, and darkness; the listing, the light and
// darkness checks on odd number and flag lines.
#include "display/place_display.h"

#include <gtest/gtest.h>

#include <sstream>

#include "command_replies.h"
#include "commands/turn_start.h"
#include "console/plain_console.h"
#include "console/screen_console.h"
#include "display/place_display.h"
#include "expect_failure.h"
#include "model/failure.h"
#include "play/new_game.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedKeyboard;
using testing::ScriptedRun;
using testing::TestAdventure;

// A game on a virtual screen whose state a test sets by hand before a display.
struct DisplayFixture {
  explicit DisplayFixture(const TestAdventure& adventure)
      : adventure_(adventure.Load()), console(screen, keyboard), game(*adventure_, console) {}
  std::string Rows() {
    std::string rows;
    for (int row = 1; row < screen.CursorRow(); ++row) {
      std::string text = screen.RowText(row);
      rows += text.erase(text.find_last_not_of(' ') + 1) + "\n";
    }
    screen.Clear();
    return rows;
  }
  std::unique_ptr<const Adventure> adventure_;
  VirtualScreen screen;
  ScriptedKeyboard keyboard;
  ScreenConsole console;
  Game game;
};

TEST(PlaceDisplay, DescriptionModesAndFirstVisits) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"Long one.", "", "Long three."});
  adventure.Place(2, "", {"Long of two.", "", "", "", "Long six."});  // an empty short description
  struct Case {
    int place;
    int mode;
    int visited;
    const char* rows;
  };
  const Case cases[] = {
      {1, 1, 0, "Long one.\nLong three.\n"},
      {1, 1, 1, "Long one.\nLong three.\n"},
      {1, 2, 0, "a hall\n"},
      {1, 2, 1, "a hall\n"},
      {1, 3, 0, "Long one.\nLong three.\n"},
      {1, 3, 1, "a hall\n"},
      // A loaded game may hold other marks: only 0 scores, only 1 is a visit.
      {1, 1, 2, "Long one.\nLong three.\n"},
      {1, 3, 2, "Long one.\nLong three.\n"},
      // The short forms print an empty short description as an empty line.
      {2, 2, 0, "\n"},
      {2, 3, 1, "\n"},
      {2, 3, 0, "Long of two.\nLong six.\n"},
      {2, 1, 1, "Long of two.\nLong six.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.place) + " mode " + std::to_string(c.mode) + " visited " +
                 std::to_string(c.visited));
    DisplayFixture fixture(adventure);
    fixture.game.state.Here = static_cast<std::int16_t>(c.place);
    fixture.game.state.TextMode = static_cast<std::int16_t>(c.mode);
    fixture.game.state.Visited[c.place] = static_cast<std::int16_t>(c.visited);
    EXPECT_EQ(FullPlaceDisplay(fixture.game), Stage::kTurnStart);
    EXPECT_EQ(fixture.Rows(), c.rows);
    EXPECT_EQ(fixture.game.state.Visited[c.place], 1);
    EXPECT_EQ(fixture.game.state.Score, c.visited == 0 ? 1 : 0);
  }
}

TEST(PlaceDisplay, RuleTextsByFlagThenObjectsInSlotOrder) {
  TestAdventure adventure;
  adventure.Place(3, "a yard", {"A yard."});
  adventure.Rule(1, "3")
      .Field(RuleLine::kOnText1, "on four")
      .Field(RuleLine::kOnText2, "on five")
      .Field(RuleLine::kOffText1, "off six")
      .Field(RuleLine::kOffText2, "");
  adventure.Rule(2, "0", "3").Field(RuleLine::kOffText1, "second rule, by its field 3");
  adventure.Rule(3, "0", "4").Field(RuleLine::kOffText1, "field 2 of 0 is not every place");
  adventure.Rule(4, "3.5").Field(RuleLine::kOffText1, "3.5 is no place");
  adventure.Object(9, "a spade", "SPADE", 3);
  adventure.Object(2, "a rake", "RAKE", 3);
  adventure.Object(3, "a hoe", "HOE", -1);
  DisplayFixture fixture(adventure);
  fixture.game.state.Here = -3;  // a negative place from a saved game is shown as positive
  fixture.game.state.ObjectPlace[9] = 3;
  fixture.game.state.ObjectPlace[2] = 3;
  fixture.game.state.ObjectPlace[3] = -1;
  FullPlaceDisplay(fixture.game);
  EXPECT_EQ(fixture.game.state.Here, 3);
  EXPECT_EQ(fixture.Rows(),
            "A yard.\noff six\nsecond rule, by its field 3\nThere is a rake here.\n"
            "There is a spade here.\n");
  fixture.game.state.RuleFlag[1] = 1;
  fixture.game.state.RuleFlag[2] = 2;  // a flag of neither 0 nor 1 shows nothing
  ListingStage(fixture.game);
  EXPECT_EQ(fixture.Rows(), "on four\non five\nThere is a rake here.\nThere is a spade here.\n");
}

TEST(PlaceDisplay, ALongObjectPhraseBreaksBeforeHere) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  adventure.Object(1, std::string(66, 'x'), "X", 1);
  DisplayFixture fixture(adventure);
  fixture.game.state.ObjectPlace[1] = 1;
  FullPlaceDisplay(fixture.game);
  EXPECT_EQ(fixture.Rows(), "A hall.\nThere is " + std::string(66, 'x') + "\n here.\n");
}

TEST(PlaceDisplay, DarkWithoutACarriedLight) {
  TestAdventure adventure;
  adventure.Place(1, "a cave", {"A cave."}).Dark("yEs");
  adventure.Object(1, "a torch", "TORCH", 1).Field(ObjectLine::kKind, "b");
  adventure.Object(2, "a stone", "STONE", 1);
  DisplayFixture fixture(adventure);
  fixture.game.state.ObjectPlace[1] = 1;  // a light lying here does not help
  FullPlaceDisplay(fixture.game);
  FullPlaceDisplay(fixture.game);
  EXPECT_EQ(fixture.Rows(), "It is dark here\nIt is dark here\n");
  EXPECT_EQ(fixture.game.state.Score, 2);  // still unvisited: each display scores again
  EXPECT_EQ(fixture.game.state.Visited[1], 0);
  fixture.game.state.ObjectPlace[1] = -1;
  FullPlaceDisplay(fixture.game);
  EXPECT_EQ(fixture.Rows(), "A cave.\n");
  EXPECT_EQ(fixture.game.state.Visited[1], 1);
}

// The rows the listing stage prints with the game at `here`.
std::string ListingAt(const Adventure& adventure, int here) {
  std::istringstream in;
  std::ostringstream out;
  PlainConsole console(in, out, false);
  Game game(adventure, console);
  game.state.Here = static_cast<std::int16_t>(here);
  ListingStage(game);
  return out.str();
}

TEST(PlaceDisplay, ShowsTheRulesWhosePlaceLinesReadAsThePlaceInRuleOrder) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall");
  const struct {
    const char* place;
    const char* second_place;
    const char* text;
  } rules[] = {
      // An empty second line reads as 0, so most rules here name 9 there.
      {"2", "9", "plain"},
      {"7", "2.0", "second line, as a real"},
      {" 2", "9", "leading blank"},
      {"2abc", "9", "letters after"},
      {"2.5", "9", "a half"},
      {"1E400", "2e0", "overflowing first"},
      {"02", "9", "leading zero"},
      {"2", "2", "both lines, once"},
      {"", "", "empty lines read as 0"},
      {"-2", "9", "negative"},
      {"250", "9", "outside the table"},
      {"250.0", "-0", "outside, as a real"},
      {"0", "9", "zero"},
  };
  for (int r = 1; r <= static_cast<int>(std::size(rules)); ++r)
    adventure.Rule(r, rules[r - 1].place, rules[r - 1].second_place)
        .Field(RuleLine::kOffText1, rules[r - 1].text);
  adventure.Rule(200, "2", "9").Field(RuleLine::kOffText2, "the last rule");
  adventure.Object(1, "a lamp", "LAMP", 9);
  const auto loaded = adventure.Load();
  EXPECT_EQ(ListingAt(*loaded, 2),
            "plain\nsecond line, as a real\nleading blank\nletters after\noverflowing first\n"
            "leading zero\nboth lines, once\nthe last rule\n");
  EXPECT_EQ(ListingAt(*loaded, 250), "outside the table\noutside, as a real\n");
  EXPECT_EQ(ListingAt(*loaded, 3), "");
  // Every object lies at 0 until a new game places it: listed at place 0.
  const std::string at_zero =
      "empty lines read as 0\noutside, as a real\nzero\nThere is a lamp here.\n";
  EXPECT_EQ(ListingAt(*loaded, 0).substr(0, at_zero.size()), at_zero);
}

TEST(PlaceDisplay, TheKindAndFlagLinesCompareInAnyLetterCase) {
  TestAdventure adventure;
  adventure.Place(1, "in a hall").Dark("yes");
  adventure.Place(2, "in a cave").Dark("Yes ");  // a trailing blank: not dark
  adventure.Place(3, "in a pit").Dark("YES");
  const char* kinds[] = {"B", "b", "B ", "BB", "A", ""};
  for (int o = 1; o <= static_cast<int>(std::size(kinds)); ++o)
    adventure.Object(o, "a thing", "THING", 1).Field(ObjectLine::kKind, kinds[o - 1]);
  const auto loaded = adventure.Load();
  std::istringstream in;
  std::ostringstream out;
  PlainConsole console(in, out, false);
  Game game(*loaded, console);
  const bool lights[] = {true, true, false, false, false, false};
  for (int o = 1; o <= static_cast<int>(std::size(kinds)); ++o) {
    SCOPED_TRACE(kinds[o - 1]);
    game.state.ObjectPlace.fill(Nowhere);
    game.state.ObjectPlace[o] = Carried;
    LightCheck(game);
    EXPECT_EQ(game.state.HaveLight, lights[o - 1] ? 1 : 0);
  }
  game.state.ObjectPlace.fill(1);  // lying in the hall gives no light
  LightCheck(game);
  EXPECT_EQ(game.state.HaveLight, 0);
  const bool dark[] = {false, true, false, true, false};
  for (int here : {0, 1, 2, 3, 250}) {
    SCOPED_TRACE(here);
    game.state.Here = static_cast<std::int16_t>(here);
    EXPECT_EQ(DarkWithoutLight(game), dark[here == 250 ? 4 : here]);
  }
}

// Whatever colour the console was left in (the death sequence leaves yellow),
// the description, the rule texts and the objects are in the text colour.
TEST(PlaceDisplay, EverythingIsInTheTextColour) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  adventure.Rule(1, "1").Field(RuleLine::kOffText1, "A bell hangs here.");
  adventure.Object(1, "a lamp", "LAMP", 1);
  DisplayFixture fixture(adventure);
  fixture.game.state.ObjectPlace[1] = 1;
  fixture.game.state.TextColour = 4;
  fixture.console.SetColour(14, std::nullopt, std::nullopt);
  FullPlaceDisplay(fixture.game);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(fixture.screen.At(row, 1).foreground, 4) << row;
  EXPECT_EQ(fixture.Rows(), "A hall.\nA bell hangs here.\nThere is a lamp here.\n");
}

// The point for a new place is added as a 16-bit number: one past the
// highest score is an overflow failure, and the score stays.
TEST(PlaceDisplay, ThePointBeyondTheHighestScoreIsAnOverflow) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  DisplayFixture fixture(adventure);
  fixture.game.state.Score = 32766;
  FullPlaceDisplay(fixture.game);
  EXPECT_EQ(fixture.game.state.Score, 32767);
  fixture.game.state.Visited[1] = 0;
  EXPECT_EQ(testing::FailureOf([&] { FullPlaceDisplay(fixture.game); }), FailureCode::kOverflow);
  EXPECT_EQ(fixture.game.state.Score, 32767);
}

}  // namespace
}  // namespace fablemoor
