#include "terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "ansi_terminal.h"
#include "console/cp437.h"

namespace fablemoor {
namespace {

using testing::AnsiTerminal;

Palette TestPalette(int colours) {
  Palette palette;
  palette.colours = colours;
  for (int code = 0; code < 256; ++code)
    palette.glyphs[code] = TerminalGlyph(static_cast<unsigned char>(code), true);
  return palette;
}

// A screen, a painter and a model terminal that takes what it writes.
struct Rig {
  Rig(int terminal_rows, int terminal_columns, int colours, bool erase_in_colour)
      : rows(terminal_rows),
        columns(terminal_columns),
        palette(TestPalette(colours)),
        painter(erase_in_colour),
        terminal(terminal_rows, terminal_columns, erase_in_colour) {}
  // Paints the screen as it is now and returns the bytes written.
  std::string Paint() {
    wanted = ComposeFrame(screen, palette, rows, columns, view);
    const std::string bytes = painter.Paint(wanted);
    terminal.Write(bytes);
    return bytes;
  }
  int rows, columns;
  Palette palette;
  VirtualScreen screen;
  ViewState view;
  ScreenPainter painter;
  AnsiTerminal terminal;
  Frame wanted;
};

void Prompt(VirtualScreen& screen) {
  screen.SetColour(14, std::nullopt, std::nullopt);
  screen.WriteItem("What now ? ");
  screen.SetColour(11, std::nullopt, std::nullopt);
}

void Reply(VirtualScreen& screen, const std::string& text) {
  screen.NewLine();
  screen.SetColour(15, std::nullopt, std::nullopt);
  screen.WriteItem(text);
  screen.NewLine();
  screen.NewLine();
}

TEST(ScreenPainter, TheTerminalEndsUpShowingEveryFrame) {
  struct Case {
    int rows, columns, colours;
    bool erase_in_colour;
  };
  const Case cases[] = {{25, 80, 256, true},
                        {24, 80, 16, true},
                        {30, 100, 8, true},
                        {25, 80, 0, true},
                        {26, 81, 256, false},
                        {25, 80, 256, false},  // scrolls the whole terminal, erasing in its default
                        {24, 80, 16, false}};
  const std::function<void(VirtualScreen&)> steps[] = {
      [](VirtualScreen& s) { s.SetColour(15, 1, 0), s.Clear(); },
      [](VirtualScreen& s) { s.WriteItem("You are in a damp cellar."), s.NewLine(); },
      [](VirtualScreen& s) { Prompt(s); },
      [](VirtualScreen& s) { s.PutCharacter('g'), s.PutCharacter('o'); },
      [](VirtualScreen& s) { s.EraseBack(); },
      [](VirtualScreen& s) { Reply(s, "Sorry, I dont understand you."); },
      [](VirtualScreen& s) {
        for (int k = 0; k < 30; ++k) Reply(s, "A long reply, line " + std::to_string(k));
      },
      [](VirtualScreen& s) { s.SetColour(28, 2, 9), s.WriteItem("blinking"), s.NewLine(); },
      [](VirtualScreen& s) { s.WriteItem(std::string(200, '\xb1')); },  // shades, wrapping
      [](VirtualScreen& s) { s.MoveCursor(25, 80), s.PutCharacter('!'); },
      [](VirtualScreen& s) { s.SetColour(7, 0, 0), s.Clear(), s.MoveCursor(6, 5); },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + ", " +
                 std::to_string(c.colours) + " colours");
    Rig rig(c.rows, c.columns, c.colours, c.erase_in_colour);
    int step = 0;
    for (const auto& apply : steps) {
      SCOPED_TRACE("step " + std::to_string(step++));
      apply(rig.screen);
      rig.Paint();
      EXPECT_EQ(rig.terminal.Differences(rig.wanted), "");
      EXPECT_EQ(rig.terminal.Row(), rig.wanted.cursor_row);
      EXPECT_EQ(rig.terminal.Column(), rig.wanted.cursor_column);
    }
    // What the terminal shows after a resize or a resume is drawn again whole.
    rig.painter.Forget();
    rig.terminal.Write("\x1b[2Jgarbage");
    rig.Paint();
    EXPECT_EQ(rig.terminal.Differences(rig.wanted), "");
  }
}

// A frame of another width or height is drawn whole: what is sent alone makes
// a blank terminal of the new size show it.
TEST(ScreenPainter, AFrameOfAnotherSizeIsDrawnWhole) {
  const std::pair<int, int> sizes[] = {{25, 100}, {30, 100}, {30, 80}, {25, 80}};
  Rig rig(25, 80, 256, true);
  rig.screen.SetColour(15, 1, 0);
  rig.screen.Clear();
  rig.screen.WriteItem("You are in a damp cellar.");
  rig.Paint();
  for (const auto& [rows, columns] : sizes) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    rig.rows = rows;
    rig.columns = columns;
    AnsiTerminal fresh(rows, columns);
    fresh.Write(rig.Paint());
    EXPECT_EQ(fresh.Differences(rig.wanted), "");
  }
}

TEST(ScreenPainter, RandomPlayEndsUpOnTheTerminalAsWanted) {
  std::mt19937 random(20260101);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (const bool erase_in_colour : {true, false}) {
    Rig rig(25, 80, 256, erase_in_colour);
    for (int step = 0; step < 400; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      switch (pick(0, 9)) {
        case 0:
          rig.screen.SetColour(pick(0, 31), pick(0, 7), pick(0, 15));
          break;
        case 1:
          rig.screen.Clear();
          break;
        case 2:
          rig.screen.MoveCursor(pick(1, 25), pick(1, 80));
          break;
        case 3:
          for (int k = pick(1, 6); k > 0; --k) rig.screen.NewLine();
          break;
        case 4:
          rig.screen.EraseBack();
          break;
        case 5: {
          // Terminal sizes change now and then; the 24-row view too.
          rig.rows = pick(23, 27);
          rig.columns = pick(79, 83);
          rig.terminal = AnsiTerminal(rig.rows, rig.columns);
          rig.painter.Forget();
          break;
        }
        case 6:
          rig.view.back = PageBack(rig.view, pick(0, 1) ? 1 : -1, 24,
                                   static_cast<int>(rig.screen.History().size()));
          break;
        default: {
          std::string text;
          for (int k = pick(1, 90); k > 0; --k) text.push_back(static_cast<char>(pick(0, 255)));
          rig.screen.WriteItem(text);
        }
      }
      const std::string bytes = rig.Paint();
      ASSERT_EQ(rig.terminal.Differences(rig.wanted), "") << ::testing::PrintToString(bytes);
      if (rig.wanted.cursor_shown) {
        ASSERT_EQ(rig.terminal.Row(), rig.wanted.cursor_row);
        ASSERT_EQ(rig.terminal.Column(), rig.wanted.cursor_column);
      }
    }
  }
}

TEST(ScreenPainter, SendsOnlyWhatChanged) {
  Rig rig(25, 80, 256, true);
  rig.screen.SetColour(15, 1, 0);
  rig.screen.Clear();
  Prompt(rig.screen);
  rig.Paint();
  EXPECT_EQ(rig.Paint(), "");  // nothing changed, nothing sent
  rig.screen.PutCharacter('l');
  EXPECT_EQ(rig.Paint(), "\x1b[96ml");  // the typing colour once
  rig.screen.PutCharacter('o');
  EXPECT_EQ(rig.Paint(), "o");  // then the character alone
  rig.screen.EraseBack();
  EXPECT_EQ(rig.Paint(), "\b \b");
  // The colour of the cells around a change is not sent again.
  rig.screen.PutCharacter('o');
  rig.screen.SetColour(15, std::nullopt, std::nullopt);
  rig.Paint();
  rig.screen.MoveCursor(1, 15);
  EXPECT_EQ(rig.Paint(), " ");  // a blank written over costs less than a move
  rig.screen.MoveCursor(20, 30);
  EXPECT_EQ(rig.Paint(), "\x1b[20;30H");
}

TEST(ScreenPainter, ScrollsTheTerminalInsteadOfDrawingEveryRow) {
  struct Case {
    int rows, columns;
    std::size_t most_bytes;
  };
  // A reply of one line scrolls three rows: the bytes are those of the new
  // text, the scrolling and a few moves, not a redrawn screen (thousands). In
  // a wider terminal the border beside the new rows is drawn too.
  const Case cases[] = {{25, 80, 60}, {24, 80, 60}, {30, 100, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    Rig rig(c.rows, c.columns, 256, true);
    rig.screen.SetColour(15, 1, 0);
    rig.screen.Clear();
    for (int k = 0; k < 12; ++k) {
      Prompt(rig.screen);
      Reply(rig.screen, "Ok, turn " + std::to_string(k));
    }
    Prompt(rig.screen);
    rig.Paint();
    Reply(rig.screen, "Dropped.");
    Prompt(rig.screen);
    const std::string bytes = rig.Paint();
    EXPECT_LE(bytes.size(), c.most_bytes) << bytes;
    EXPECT_EQ(rig.terminal.Differences(rig.wanted), "");
  }
}

TEST(ScreenPainter, HidesTheCursorUnderTheNoticeAndShowsItAgain) {
  Rig rig(20, 60, 256, true);
  rig.Paint();
  EXPECT_FALSE(rig.terminal.CursorVisible());
  EXPECT_EQ(rig.terminal.Differences(rig.wanted), "");
  Rig large(25, 80, 256, true);
  large.Paint();
  EXPECT_TRUE(large.terminal.CursorVisible());
}

// A row whose end turns blank: four cells or more are erased at once, fewer
// are written over; a coloured end is erased only by a terminal that erases in
// the pen's colour.
TEST(ScreenPainter, ErasesARowsEndOnlyWhereThatPays) {
  struct Case {
    bool erase_in_colour;
    int background, cells_blanked;
    bool erased;
  };
  const Case cases[] = {
      {true, DefaultColour, 3, false},
      {true, DefaultColour, 4, true},
      {false, DefaultColour, 4, true},
      {false, 1, 4, false},
      {false, 1, 6, false},
      {true, 1, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.background) + " " + std::to_string(c.cells_blanked) +
                 (c.erase_in_colour ? " in colour" : ""));
    const CellLook look{7, c.background, false, false};
    Frame full(2, 12, FrameCell{U' ', look});
    for (int column = 0; column < 10; ++column) full.At(0, column).glyph = U'a' + column;
    Frame shorter = full;
    for (int column = 10 - c.cells_blanked; column < 10; ++column)
      shorter.At(0, column).glyph = U' ';
    ScreenPainter painter(c.erase_in_colour);
    AnsiTerminal terminal(2, 12, c.erase_in_colour);
    terminal.Write(painter.Paint(full));
    const std::string bytes = painter.Paint(shorter);
    terminal.Write(bytes);
    EXPECT_EQ(bytes.find("\x1b[K") != std::string::npos, c.erased) << bytes;
    EXPECT_EQ(terminal.Differences(shorter), "");
    EXPECT_EQ(painter.Paint(shorter), "");  // what was erased is known to be blank
  }
}

// The whole terminal as a band of text: rows that moved up are scrolled, not
// written again, even in a band of two rows.
TEST(ScreenPainter, RowsThatMoveUpAreScrolledNotWrittenAgain) {
  const auto frame = [](std::vector<std::string> rows) {
    Frame made(static_cast<int>(rows.size()), 8, FrameCell{});
    made.band_top = 0;
    made.band_rows = made.rows;
    for (int row = 0; row < made.rows; ++row)
      for (int column = 0; column < 8; ++column)
        made.At(row, column).glyph = static_cast<unsigned char>(rows[row][column]);
    return made;
  };
  struct Case {
    std::vector<std::string> before, after;
    const char* not_written;  // the text of a row that moves up
  };
  const Case cases[] = {
      {{"aaaaaaaa", "bbbbbbbb"}, {"bbbbbbbb", "cccccccc"}, "bbbbbbbb"},
      {{"aaaaaaaa", "bbbbbbbb", "cccccccc"}, {"bbbbbbbb", "cccccccc", "dddddddd"}, "cccccccc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after.back());
    const Frame before = frame(c.before);
    const Frame after = frame(c.after);
    ScreenPainter painter(true);
    AnsiTerminal terminal(before.rows, 8, true);
    terminal.Write(painter.Paint(before));
    const std::string bytes = painter.Paint(after);
    terminal.Write(bytes);
    EXPECT_EQ(terminal.Differences(after), "");
    EXPECT_EQ(bytes.find(c.not_written), std::string::npos) << bytes;
  }
}

}  // namespace
}  // namespace fablemoor

namespace fablemoor {
namespace {

using testing::AnsiTerminal;

constexpr CellLook kPlain{DefaultColour, DefaultColour, false, false};
const std::string kCleared = "\x1b[0m\x1b[H\x1b[2J";

// A frame of ASCII rows in one look, no cursor.
Frame TextFrame(const std::vector<std::string>& rows, CellLook look = kPlain) {
  Frame frame(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()),
              FrameCell{U' ', look});
  for (int row = 0; row < frame.rows; ++row)
    for (int column = 0; column < frame.columns; ++column)
      frame.At(row, column).glyph = static_cast<unsigned char>(rows[row][column]);
  return frame;
}

TEST(ScreenPainter, SendsEachLookAsItsColourAndAttributeNumbers) {
  struct Case {
    CellLook look;
    std::string sequence;
  };
  const Case cases[] = {
      {{0, DefaultColour, false, false}, "\x1b[30m"},
      {{7, DefaultColour, false, false}, "\x1b[37m"},
      {{8, DefaultColour, false, false}, "\x1b[90m"},
      {{15, DefaultColour, false, false}, "\x1b[97m"},
      {{DefaultColour, 0, false, false}, "\x1b[40m"},
      {{DefaultColour, 7, false, false}, "\x1b[47m"},
      {{DefaultColour, 8, false, false}, "\x1b[100m"},
      {{DefaultColour, 15, false, false}, "\x1b[107m"},
      {{3, 4, false, false}, "\x1b[33;44m"},
      {{DefaultColour, DefaultColour, true, false}, "\x1b[1m"},
      {{DefaultColour, DefaultColour, false, true}, "\x1b[5m"},
      {{9, 12, true, true}, "\x1b[1;5;91;104m"},
      {kPlain, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.sequence));
    Frame frame = TextFrame({"a   "});
    frame.At(0, 0).look = c.look;
    ScreenPainter painter(true);
    EXPECT_EQ(painter.Paint(frame), kCleared + c.sequence + "a\x1b[?25l");
  }
}

TEST(ScreenPainter, ChangesOnlyWhatTheNextLookNeeds) {
  struct Case {
    CellLook first, second;
    std::string first_sequence, change;
  };
  const Case cases[] = {
      {{1, 2, false, false}, {1, 2, false, false}, "\x1b[31;42m", ""},
      {{1, 2, false, false}, {1, DefaultColour, false, false}, "\x1b[31;42m", "\x1b[49m"},
      {{1, 2, false, false}, {DefaultColour, 2, false, false}, "\x1b[31;42m", "\x1b[39m"},
      {{1, 2, false, false}, {9, 10, false, false}, "\x1b[31;42m", "\x1b[91;102m"},
      // Bold and blinking end only with a reset, after which the colours are sent again.
      {{1, DefaultColour, true, false},
       {1, DefaultColour, false, false},
       "\x1b[1;31m",
       "\x1b[0;31m"},
      {{1, DefaultColour, false, true},
       {1, DefaultColour, false, false},
       "\x1b[5;31m",
       "\x1b[0;31m"},
      {{1, 2, true, true}, {1, 2, false, true}, "\x1b[1;5;31;42m", "\x1b[0;5;31;42m"},
      {{1, 2, true, false}, {3, 2, true, true}, "\x1b[1;31;42m", "\x1b[5;33m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.first_sequence + c.change));
    Frame frame = TextFrame({"ab  "});
    frame.At(0, 0).look = c.first;
    frame.At(0, 1).look = c.second;
    ScreenPainter painter(true);
    EXPECT_EQ(painter.Paint(frame), kCleared + c.first_sequence + "a" + c.change + "b\x1b[?25l");
  }
}

TEST(ScreenPainter, ABlankCellSendsOnlyItsBackground) {
  struct Case {
    CellLook blank;
    std::string bytes;
  };
  const Case cases[] = {
      {{5, 2, true, true}, "\x1b[31;42ma b"},
      {{5, 3, false, false}, "\x1b[31;42ma\x1b[43m \x1b[42mb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Frame frame = TextFrame({"a b    "}, {1, 2, false, false});
    frame.At(0, 1).look = c.blank;
    for (int column = 3; column < 7; ++column) frame.At(0, column).look = kPlain;
    ScreenPainter painter(true);
    EXPECT_EQ(painter.Paint(frame), kCleared + c.bytes + "\x1b[?25l");
  }
}

// From one cursor place to another by the shortest bytes: CR, line feeds, the
// cells between written again, backspaces, or a cursor move.
TEST(ScreenPainter, MovesTheCursorTheShortestWay) {
  struct Case {
    int from_row, from_column, to_row, to_column;
    std::string bytes;
  };
  const Case cases[] = {
      {2, 1, 2, 1, ""},
      {2, 5, 2, 0, "\r"},
      {2, 3, 3, 0, "\r\n"},
      {2, 3, 4, 0, "\r\n\n"},
      {1, 3, 4, 0, "\x1b[5H"},
      {4, 0, 2, 0, "\x1b[3H"},
      {2, 1, 2, 2, "b"},
      {2, 1, 2, 4, "bcd"},
      {2, 1, 2, 5, "\x1b[4C"},
      {2, 5, 2, 4, "\b"},
      {2, 5, 2, 2, "\b\b\b"},
      {2, 5, 2, 1, "\x1b[3;2H"},
      {4, 3, 2, 7, "\x1b[3;8H"},
      {0, 0, 0, 2, "\x1b[2C"},  // cells in another look than the pen's
                                // are not written again
      {3, 0, 3, 3, "\x1b[3C"},  // nor characters beyond ASCII
      {5, 0, 5, 3, "   "},      // blanks are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from_row) + "," + std::to_string(c.from_column) + " to " +
                 std::to_string(c.to_row) + "," + std::to_string(c.to_column));
    Frame frame = TextFrame({"xyz         ", "            ", "abcdefghij  ",
                             "\xe9\xe9\xe9         ", "            ", "            "});
    for (int column = 0; column < 3; ++column) frame.At(0, column).look = {1, 0, false, false};
    frame.cursor_shown = true;
    frame.cursor_row = c.from_row;
    frame.cursor_column = c.from_column;
    ScreenPainter painter(true);
    painter.Paint(frame);
    frame.cursor_row = c.to_row;
    frame.cursor_column = c.to_column;
    EXPECT_EQ(painter.Paint(frame), c.bytes);
  }
}

TEST(ScreenPainter, ShowsAndHidesTheCursorOnlyWhenThatChanges) {
  Frame frame = TextFrame({"    ", "    "});
  ScreenPainter painter(true);
  frame.cursor_shown = true;
  EXPECT_EQ(painter.Paint(frame), kCleared + "\x1b[?25h");
  EXPECT_EQ(painter.Paint(frame), "");
  frame.cursor_shown = false;
  EXPECT_EQ(painter.Paint(frame), "\x1b[?25l");
  EXPECT_EQ(painter.Paint(frame), "");
  frame.cursor_shown = true;
  frame.cursor_row = 1;
  frame.cursor_column = 2;
  EXPECT_EQ(painter.Paint(frame), "\x1b[2;3H\x1b[?25h");
  // After Forget nothing of the terminal is taken as known, the cursor neither.
  painter.Forget();
  EXPECT_EQ(painter.Paint(frame), kCleared + "\x1b[2;3H\x1b[?25h");
  // A frame of another size starts afresh too.
  Frame wider = TextFrame({"     ", "     "});
  EXPECT_EQ(painter.Paint(wider), kCleared + "\x1b[?25l");
}

TEST(ScreenPainter, ErasesARowsEndFromItsFirstChangedCell) {
  struct Case {
    bool erase_in_colour;
    CellLook look;
    std::string bytes;
    std::string before = "abcdefghij  ";
  };
  const Case cases[] = {
      {true, {7, DefaultColour, false, false}, "\x1b[1;5H\x1b[K"},
      {false, {7, DefaultColour, false, false}, "\x1b[1;5H\x1b[K"},
      {true, {7, 4, false, false}, "\x1b[1;5H\x1b[K"},
      {false, {7, 4, false, false}, "\x1b[1;5H      "},
      // Blanks already there before the first change are left alone.
      {true, {7, DefaultColour, false, false}, "\x1b[1;7H\x1b[K", "abcd  ghij  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + std::to_string(c.look.background) +
                 (c.erase_in_colour ? " in colour" : ""));
    const Frame full = TextFrame({c.before, "            "}, c.look);
    const Frame shorter = TextFrame({"abcd        ", "            "}, c.look);
    ScreenPainter painter(c.erase_in_colour);
    painter.Paint(full);
    EXPECT_EQ(painter.Paint(shorter), c.bytes);
    EXPECT_EQ(painter.Paint(shorter), "");
  }
}

// A band of rows inside the terminal scrolls in a scrolling region; the rows
// scroll in blank in the background the band's bottom row wants.
TEST(ScreenPainter, ScrollsABandInItsOwnRegion) {
  struct Case {
    bool erase_in_colour;
    std::vector<std::string> after;
    std::string bytes;
  };
  const Case cases[] = {
      {true, {"bbbb", "cccc", "dddd", "    "}, "\x1b[42m\x1b[2;5r\x1b[5H\n\x1b[r"},
      {true,
       {"cccc", "dddd", "    ", "    "},
       "\x1b[42m\x1b[2;5r\x1b[5H\n\n\x1b[r\x1b[4H\x1b[49m\x1b[K"},  // the upper new row wants the
                                                                    // default background
      {true, {"bbbb", "cccc", "dddd", "eeee"}, "\x1b[42m\x1b[2;5r\x1b[5H\n\x1b[r\x1b[5Heeee"},
      // Where erasing leaves the terminal's own background, the new row is written.
      {false, {"bbbb", "cccc", "dddd", "    "}, "\x1b[42m\x1b[2;5r\x1b[5H\n\x1b[r\x1b[5H    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after[0] + (c.erase_in_colour ? " in colour" : ""));
    const auto banded = [](const std::vector<std::string>& band) {
      std::vector<std::string> rows = {"----"};
      rows.insert(rows.end(), band.begin(), band.end());
      rows.push_back("----");
      Frame frame = TextFrame(rows);
      for (int column = 0; column < 4; ++column) frame.At(4, column).look.background = 2;
      frame.band_top = 1;
      frame.band_rows = 4;
      return frame;
    };
    ScreenPainter painter(c.erase_in_colour);
    AnsiTerminal terminal(6, 4, c.erase_in_colour);
    Frame before = banded({"aaaa", "bbbb", "cccc", "dddd"});
    for (int column = 0; column < 4; ++column) before.At(4, column).look.background = DefaultColour;
    terminal.Write(painter.Paint(before));
    const Frame after = banded(c.after);
    const std::string bytes = painter.Paint(after);
    terminal.Write(bytes);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(terminal.Differences(after), "");
  }
}

// A band that is the whole terminal scrolls as a line-by-line program would:
// a line feed at the bottom row, then the new row.
TEST(ScreenPainter, ScrollsTheWholeTerminalByLineFeeds) {
  struct Case {
    std::vector<std::string> after;
    std::string bytes;
    int new_background = DefaultColour;
    std::vector<std::string> before = {"aaaa", "bbbb", "cccc"};
  };
  const Case cases[] = {
      {{"bbbb", "cccc", "dddd"}, "\n\rdddd"},
      {{"cccc", "dddd", "eeee"}, "\n\rdddd\n\reeee"},
      // The line feed brings the new row in in the background it wants.
      {{"bbbb", "cccc", "dddd"}, "\x1b[44m\n\rdddd", 4},
      // Rows that differ in their last cell only are different rows.
      {{"aaab", "cccc"}, "\n\rcccc", DefaultColour, {"aaaa", "aaab"}},
      {{"aaaa", "bbbb", "cccd"},
       "\x1b[3;4Hd"},  // no scroll; the column after a row end is not known
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after[0]);
    Frame before = TextFrame(c.before);
    before.band_rows = before.rows;
    Frame after = TextFrame(c.after);
    after.band_rows = after.rows;
    for (int column = 0; column < 4; ++column)
      after.At(after.rows - 1, column).look.background = c.new_background;
    ScreenPainter painter(true);
    AnsiTerminal terminal(before.rows, 4, true);
    terminal.Write(painter.Paint(before));
    const std::string bytes = painter.Paint(after);
    terminal.Write(bytes);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(terminal.Differences(after), "");
  }
}

}  // namespace
}  // namespace fablemoor
