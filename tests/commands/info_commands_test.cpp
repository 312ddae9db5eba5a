/*
 * Checks what the information commands print, which colours they use and what they leave in the
 * game state. Most tests script typed commands against a one-place adventure, run them to the end
 * and then compare the replies, the state or the cells of the virtual screen. The score test
 * instead calls its command directly on a game it builds itself. Where a setting has a fallback
 * value, the script first sets a different one, so that a fallback can be told from no change.
 */
#include "commands/info_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command_replies.h"
#include "console/screen_console.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::PlaySteps;
using testing::Replies;
using testing::ScriptedKeyboard;
using testing::ScriptedRun;
using testing::TestAdventure;

// Returns a new adventure by value, so a test can add to its copy, as the introduction test does,
// without touching the others.
TestAdventure Hall() {
  TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A hall."});
  return adventure;
}

// Three words that share their first four letters, COMM, must give the same reply. The reply is
// compared whole, including the empty line that closes it.
TEST(InfoCommands, FifteenLinesWithTheDashesInOneColumn) {
  const std::vector<std::string> help = {
      "Some of the more important commands are:",
      "",
      "      *TEXT <n> - change length of descriptions",
      "LOAD <filename> - load a previously saved game",
      "SAVE <filename> - save the game at current position",
      "           QUIT - exit from adventure",
      "        *COLOUR - change colour of descriptive text",
      "",
      "also, North,South,East,West,Northeast,Northwest,Southeast,Southwest,",
      " Up,Down,In,Out,Climb,Jump,N,S,E,W,NE,NW,SE,SW,U,D,Eat,Drop,Throw,",
      " Exam,Examine,I,Inv,Inventory,List,Take,Get,Look,Desc,Describe,",
      " Help and Score.",
      "",
      "(These are not the only commands)",
      "",
  };
  ScriptedRun run(Hall(), {"COMMANDS", "COMM", "COMMENT"}, {.seed = 7, .title = false});
  run.UntilScriptEnds();
  const auto replies = Replies(run);
  // Stops the test before replies is indexed if a command gave no reply, and prints the transcript
  // instead.
  ASSERT_GE(replies.size(), 3u) << run.TranscriptText();
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(replies[i], help);
  }
}

// The introduction again: a cleared screen, the non-empty lines in the text
// colour, one empty line, then the turn start's own empty line and prompt.
TEST(InfoCommands, ClearsTheScreenAndSkipsEmptyLines) {
  struct Case {
    std::vector<std::string> intro;
    std::string command;
    // Rows count from 1. Two non-empty lines fill rows 1 and 2, the introduction's empty line is
    // row 3 and the turn start's is row 4, so the prompt is on row 5. With no lines, the two empty
    // rows come first and the prompt is on row 3.
    int prompt_row;
  };
  const Case cases[] = {
      {{"Line one", "", "Line three"}, "INSTRUCTIONS", 5},
      {{"Line one", "", "Line three"}, "INST", 5},
      {{"Line one", "", "Line three"}, "INSTALL", 5},
      {{}, "INSTRUCTIONS", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + std::to_string(c.intro.size()));
    TestAdventure adventure = Hall();
    adventure.Intro(c.intro);
    ScriptedRun run(adventure, {"*COL 4", c.command}, {.seed = 7, .title = false});
    run.UntilScriptEnds();
    const VirtualScreen& screen = run.Screen();
    if (!c.intro.empty()) {
      // The blank after the text is part of the comparison, so leftovers of a longer earlier row
      // would show here.
      EXPECT_EQ(screen.RowText(1).substr(0, 9), "Line one ");
      EXPECT_EQ(screen.RowText(2).substr(0, 11), "Line three ");
      EXPECT_EQ(screen.At(1, 1).foreground, 4);
    }
    // Each row between the text and the prompt must be blank over all 80 columns, which also shows
    // that the rows printed before the command were cleared.
    for (int row = c.intro.empty() ? 1 : 3; row < c.prompt_row; ++row)
      EXPECT_EQ(screen.RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(screen.RowText(c.prompt_row).substr(0, 11), "What now ? ") << screen.Dump();
  }
}

// One hint being set is enough to print both lines, and the unset one then shows as an empty line
// in its own position. The apology needs both to be empty.
TEST(InfoCommands, BothLinesWhenEitherIsSetElseTheApology) {
  struct Case {
    std::string first, second;
    std::vector<std::string> reply;
  };
  const Case cases[] = {
      {"", "", {"sorry, I can suggest nothing"}},
      {"Try the door.", "", {"Try the door.", ""}},
      {"", "Try the window.", {"", "Try the window."}},
      {"Try the door.", "Or the window.", {"Try the door.", "Or the window."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + "/" + c.second);
    TestAdventure adventure;
    adventure.Place(1, "in a hall", {"A hall."}).Hints(c.first, c.second);
    PlaySteps(adventure, {{"HELP", c.reply}});
  }
}

// The score line is three items; the number carries its sign character (a
// blank or "-") and one trailing blank.
TEST(InfoCommands, TheNumberKeepsItsSignCharacterAndTrailingBlank) {
  struct Case {
    int score;
    std::string row;
  };
  // For 25 the items are "You score is", " 25 " and "points."; for -9 the minus takes the place of
  // the leading blank, so no gap is left before it. -32768 is the lowest value the 16-bit score
  // can hold.
  const Case cases[] = {
      {0, "You score is 0 points."},
      {25, "You score is 25 points."},
      {-9, "You score is-9 points."},
      {-32768, "You score is-32768 points."},
  };
  const auto adventure = std::make_unique<Adventure>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    VirtualScreen screen;
    ScriptedKeyboard keyboard;
    ScreenConsole console(screen, keyboard);
    Game game(*adventure, console);
    game.state.Score = static_cast<std::int16_t>(c.score);
    // The command runs on a new screen with no turn before it, so its line must be on row 1, and a
    // cursor on row 2 shows that the line was ended.
    EXPECT_EQ(ShowScore(game), Stage::kTurnStart);
    EXPECT_EQ(screen.RowText(1), c.row + std::string(80 - c.row.size(), ' '));
    EXPECT_EQ(screen.CursorRow(), 2);
  }
}

const std::vector<std::string> kSilent;
const std::vector<std::string> kDescriptionLengthHelp = {
    "",
    "*TEXT x - change length of descriptions",
    "",
    "Where x is a value 1-3",
    " 1 - Full description everytime",
    " 2 - Short descriptions",
    " 3 - Full description when entering place for first time",
    "",
    "x is now set to 1",
};

// Each case starts from mode 2, so that falling back to 1 shows.
TEST(InfoCommands, ValidModesAreSilentOthersExplainAndFallBackToOne) {
  // A mode of 0 marks a command that must be refused: the help is expected and the state must end
  // at 1.
  struct Case {
    std::string command;
    int mode;
  };
  // The number is rounded before the range check, and a half goes to the even neighbour: 1.5 and
  // 2.5 both give 2, 3.5 gives 4 and 0.5 gives 0, which are refused. 2X is read as 2, while TWO
  // holds no number. 40000 and -32769 do not fit in 16 bits, and 1E400 is too large even for a
  // double; they must be refused, not wrapped or raised as errors.
  const Case cases[] = {
      {"*TEXT 1", 1},     {"*TEXT 3", 3},      {"*TEXT 2.5", 2},   {"*TEXT 1.5", 2},
      {"*TEXT 2X", 2},    {"*TEXT 3.5", 0},    {"*TEXT", 0},       {"*TEXT 0", 0},
      {"*TEXT 4", 0},     {"*TEXT TWO", 0},    {"*TEXT -1", 0},    {"*TEXT 0.5", 0},
      {"*TEXT 40000", 0}, {"*TEXT -32769", 0}, {"*TEXT 1E400", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const GameState state = PlaySteps(
        Hall(), {{"*TEXT 2", {}}, {c.command, c.mode == 0 ? kDescriptionLengthHelp : kSilent}});
    EXPECT_EQ(state.TextMode, c.mode == 0 ? 1 : c.mode);
  }
}

// Each case starts from colour 4 (red): the message of an invalid colour is
// still red, and the next reply (the score) shows the colour now in force.
TEST(InfoCommands, ValidColoursAreSilentOthersTurnTheTextGreen) {
  struct Case {
    std::string command;
    int colour;
    bool message;
  };
  // Rounding comes before the range check here too: 12.5 gives 12, but 15.5 gives 16 and is
  // refused. A refusal sets colour 2, whatever was in force before.
  const Case cases[] = {
      {"*COL 9", 9, false},     {"*COLOUR 15", 15, false}, {"*COL 1", 1, false},
      {"*COL 12.5", 12, false}, {"*COL 0", 2, true},       {"*COL 16", 2, true},
      {"*COL 15.5", 2, true},   {"*COLOUR", 2, true},      {"*COL RED", 2, true},
      {"*COL 70000", 2, true},  {"*COL -40000", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ScriptedRun run(Hall(), {"*COL 4", c.command, "SCORE"}, {.seed = 7, .title = false});
    run.UntilScriptEnds();
    const auto replies = Replies(run);
    ASSERT_GE(replies.size(), 3u) << run.TranscriptText();
    const std::vector<std::string> message = {"", "*COLOUR / *COL - requires a parameter 1-15"};
    // The replies follow the script: 0 belongs to *COL 4, 1 to the command under test and 2 to
    // SCORE.
    EXPECT_EQ(replies[1], c.message ? message : kSilent);
    EXPECT_EQ(run.State().TextColour, c.colour);
    const VirtualScreen& screen = run.Screen();
    if (c.message) {
      EXPECT_EQ(screen.At(screen.FindRow("*COLOUR / *COL"), 1).foreground, 4);
    }
    EXPECT_EQ(screen.At(screen.FindRow("You score is"), 1).foreground, c.colour);
    // The prompt keeps its own colour, 14, whatever the text colour is.
    EXPECT_EQ(screen.At(screen.FindRow("What now ? SCORE"), 1).foreground, 14);
  }
}

}  // namespace
}  // namespace fablemoor
