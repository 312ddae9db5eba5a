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

// What the descriptions of the common terminals offer the painter.
struct Kind {
  const char* name;
  TerminalAbilities abilities;
};
const Kind kKinds[] = {
    // xterm, xterm-256color
    {"xterm", {true, true, true, true, true}},
    // screen, screen-256color, tmux-256color: no erasing in colour, no repeating
    {"screen", {false, true, true, false, true}},
    // the same inside tmux, which erases in colour
    {"screen in tmux", {true, true, true, false, true}},
    // no scrolling region: bands scroll by deleting and inserting lines
    {"lines only", {true, false, true, false, false}},
    // nothing beyond cursor addressing, colours and erasing a row's end
    {"least", {false, false, false, false, false}},
};
const TerminalAbilities kXterm = kKinds[0].abilities;
const TerminalAbilities kScreen = kKinds[1].abilities;

Palette TestPalette(int colours) {
  Palette palette;
  palette.colours = colours;
  for (int code = 0; code < 256; ++code)
    palette.glyphs[code] = TerminalGlyph(static_cast<unsigned char>(code), true);
  return palette;
}

// A screen, a painter and a model terminal that takes what it writes. The
// frames come as the face makes them, composed only where the screen
// changed, or whole.
struct Rig {
  Rig(int terminal_rows, int terminal_columns, int colours, const TerminalAbilities& abilities,
      bool whole_frames = false)
      : rows(terminal_rows),
        columns(terminal_columns),
        whole(whole_frames),
        palette(TestPalette(colours)),
        painter(abilities),
        terminal(terminal_rows, terminal_columns, abilities) {}
  // Paints the screen as it is now and returns the bytes written.
  std::string Paint() {
    wanted = whole ? ComposeFrame(screen, palette, rows, columns, view)
                   : composer.Compose(screen, palette, rows, columns, view);
    const std::string bytes = painter.Paint(wanted);
    terminal.Write(bytes);
    return bytes;
  }
  // The terminal shows the frame wanted, cursor included, with sequences it takes.
  void ExpectShown() const {
    EXPECT_EQ(terminal.Differences(wanted), "");
    EXPECT_EQ(terminal.Refused(), "");
    if (wanted.cursor_shown) {
      EXPECT_EQ(terminal.Row(), wanted.cursor_row);
      EXPECT_EQ(terminal.Column(), wanted.cursor_column);
    }
  }
  int rows, columns;
  bool whole;
  Palette palette;
  VirtualScreen screen;
  ViewState view;
  FrameComposer composer;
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

// A screen full of turns, as in a long game, with the prompt at the bottom.
void FillWithTurns(VirtualScreen& screen) {
  screen.SetColour(15, 1, 1);
  screen.Clear();
  for (int k = 0; k < 12; ++k) {
    Prompt(screen);
    Reply(screen, "Ok, turn " + std::to_string(k));
  }
  Prompt(screen);
}

std::string KindTrace(const Kind& kind, bool whole) {
  return std::string(kind.name) + (whole ? ", whole frames" : ", changed rows");
}

TEST(ScreenPainter, TheTerminalEndsUpShowingEveryFrame) {
  struct Case {
    int rows, columns, colours;
  };
  const Case cases[] = {{25, 80, 256}, {24, 80, 16}, {30, 100, 8}, {25, 80, 0}, {26, 81, 256}};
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
      [](VirtualScreen& s) { s.SetColour(15, 4, 9), s.WriteItem(std::string(150, ' ')); },
      [](VirtualScreen& s) { s.MoveCursor(25, 80), s.PutCharacter('!'); },
      [](VirtualScreen& s) { s.SetColour(7, 0, 0), s.Clear(), s.MoveCursor(6, 5); },
  };
  for (const Kind& kind : kKinds) {
    for (const bool whole : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(KindTrace(kind, whole) + ", " + std::to_string(c.columns) + "x" +
                     std::to_string(c.rows) + ", " + std::to_string(c.colours) + " colours");
        Rig rig(c.rows, c.columns, c.colours, kind.abilities, whole);
        int step = 0;
        for (const auto& apply : steps) {
          SCOPED_TRACE("step " + std::to_string(step++));
          apply(rig.screen);
          rig.Paint();
          rig.ExpectShown();
        }
        // What the terminal shows after a resize or a resume is drawn again whole.
        rig.painter.Forget();
        rig.terminal.Write("\x1b[2Jgarbage");
        rig.Paint();
        rig.ExpectShown();
      }
    }
  }
}

// A frame of another width or height is drawn whole: what is sent alone makes
// a blank terminal of the new size show it.
TEST(ScreenPainter, AFrameOfAnotherSizeIsDrawnWhole) {
  const std::pair<int, int> sizes[] = {{25, 100}, {30, 100}, {30, 80}, {25, 80}};
  Rig rig(25, 80, 256, kXterm);
  rig.screen.SetColour(15, 1, 0);
  rig.screen.Clear();
  rig.screen.WriteItem("You are in a damp cellar.");
  rig.Paint();
  for (const auto& [rows, columns] : sizes) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    rig.rows = rows;
    rig.columns = columns;
    AnsiTerminal fresh(rows, columns, kXterm);
    fresh.Write(rig.Paint());
    EXPECT_EQ(fresh.Differences(rig.wanted), "");
  }
}

TEST(ScreenPainter, RandomPlayEndsUpOnTheTerminalAsWanted) {
  for (const Kind& kind : kKinds) {
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(KindTrace(kind, whole));
      std::mt19937 random(20260101);
      const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
      };
      Rig rig(25, 80, 256, kind.abilities, whole);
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
            rig.terminal = AnsiTerminal(rig.rows, rig.columns, kind.abilities);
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
            // Runs of one character, as the repeating is for.
            if (pick(0, 3) == 0) text = std::string(pick(2, 70), text[0]);
            rig.screen.WriteItem(text);
          }
        }
        const std::string bytes = rig.Paint();
        ASSERT_EQ(rig.terminal.Differences(rig.wanted), "") << ::testing::PrintToString(bytes);
        ASSERT_EQ(rig.terminal.Refused(), "");
        if (rig.wanted.cursor_shown) {
          ASSERT_EQ(rig.terminal.Row(), rig.wanted.cursor_row);
          ASSERT_EQ(rig.terminal.Column(), rig.wanted.cursor_column);
        }
      }
    }
  }
}

// Typing, erasing and moving the cursor send a few bytes each.
TEST(ScreenPainter, SendsOnlyWhatChanged) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Rig rig(25, 80, 256, kind.abilities);
    rig.screen.SetColour(15, 1, 0);
    rig.screen.Clear();
    Prompt(rig.screen);
    rig.Paint();
    EXPECT_EQ(rig.Paint(), "");  // nothing changed, nothing sent
    const std::pair<std::function<void(VirtualScreen&)>, std::size_t> steps[] = {
        {[](VirtualScreen& s) { s.PutCharacter('l'); }, 6},  // the typing colour once
        {[](VirtualScreen& s) { s.PutCharacter('o'); }, 1},  // then the character alone
        {[](VirtualScreen& s) { s.EraseBack(); }, 3},
        {[](VirtualScreen& s) {
           s.PutCharacter('o');
           s.SetColour(15, std::nullopt, std::nullopt);
         },
         1},
        // Moving by a blank costs less than a move; the colours stay.
        {[](VirtualScreen& s) { s.MoveCursor(1, 15); }, 1},
        {[](VirtualScreen& s) { s.MoveCursor(20, 30); }, 8},
        {[](VirtualScreen& s) { s.MoveCursor(20, 10); }, 5},  // within the row
    };
    int step = 0;
    for (const auto& [apply, most] : steps) {
      SCOPED_TRACE("step " + std::to_string(step++));
      apply(rig.screen);
      const std::string bytes = rig.Paint();
      EXPECT_LE(bytes.size(), kind.abilities.column_move ? most : std::max<std::size_t>(most, 8))
          << ::testing::PrintToString(bytes);
      rig.ExpectShown();
    }
  }
}

// A turn of a long game scrolls the terminal and sends the new text, its
// colours and a few moves; where the terminal cannot erase in colour, the
// blank cells of the rows that come in are written too.
TEST(ScreenPainter, ATurnOfALongGameCostsItsTextAndColours) {
  struct Case {
    int rows, columns;
    TerminalAbilities abilities;
    std::size_t most_bytes;
  };
  // The reply "Dropped." and a new prompt: 8 + 11 characters, 5 line ends.
  const Case cases[] = {
      {25, 80, kXterm, 40},           {24, 80, kXterm, 40},
      {30, 100, kXterm, 70},  // scrolls a region; the rows moved to need moves
      {25, 80, kScreen, 40 + 4 * 80}, {25, 80, kKinds[3].abilities, 60},
  };
  for (const Case& c : cases) {
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + ", up to " +
                   std::to_string(c.most_bytes) + (whole ? ", whole frames" : ""));
      Rig rig(c.rows, c.columns, 256, c.abilities, whole);
      FillWithTurns(rig.screen);
      rig.Paint();
      // Typed a key at a time, then the reply; then a whole line and its reply.
      for (const char key : std::string("drop lamp")) {
        rig.screen.PutCharacter(key);
        EXPECT_LE(rig.Paint().size(), 6u);
      }
      Reply(rig.screen, "Dropped.");
      Prompt(rig.screen);
      std::string bytes = rig.Paint();
      EXPECT_LE(bytes.size(), c.most_bytes) << ::testing::PrintToString(bytes);
      rig.ExpectShown();
      rig.screen.WriteItem("look");
      Reply(rig.screen, "Dropped.");
      Prompt(rig.screen);
      bytes = rig.Paint();
      EXPECT_LE(bytes.size(), c.most_bytes + 4) << ::testing::PrintToString(bytes);
      rig.ExpectShown();
    }
  }
}

TEST(ScreenPainter, HidesTheCursorUnderTheNoticeAndShowsItAgain) {
  Rig rig(20, 60, 256, kXterm);
  rig.Paint();
  EXPECT_FALSE(rig.terminal.CursorVisible());
  EXPECT_EQ(rig.terminal.Differences(rig.wanted), "");
  rig.rows = 25;
  rig.columns = 80;
  rig.terminal = AnsiTerminal(25, 80, kXterm);
  rig.Paint();
  EXPECT_TRUE(rig.terminal.CursorVisible());
}

constexpr CellLook kPlain{DefaultColour, DefaultColour, false, false};

// A frame of ASCII rows in one look, no cursor.
Frame TextFrame(const std::vector<std::string>& rows, CellLook look = kPlain) {
  Frame frame(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()),
              FrameCell{U' ', look});
  for (int row = 0; row < frame.rows; ++row)
    for (int column = 0; column < frame.columns; ++column)
      frame.At(row, column).glyph = static_cast<unsigned char>(rows[row][column]);
  return frame;
}

// Paints `before` then `after` on a model terminal; the bytes of `after`.
std::string PaintTwice(const Frame& before, const Frame& after, const TerminalAbilities& abilities,
                       AnsiTerminal& terminal) {
  ScreenPainter painter(abilities);
  terminal.Write(painter.Paint(before));
  const std::string bytes = painter.Paint(after);
  terminal.Write(bytes);
  EXPECT_EQ(terminal.Differences(after), "") << ::testing::PrintToString(bytes);
  EXPECT_EQ(terminal.Refused(), "");
  EXPECT_EQ(painter.Paint(after), "");  // what was sent is known to be shown
  return bytes;
}

// A row whose end turns blank: four cells or more are erased at once (from
// the first that changed), fewer are written over; a coloured end is erased
// only by a terminal that erases in the pen's colour.
TEST(ScreenPainter, ErasesARowsEndOnlyWhereThatPays) {
  struct Case {
    bool erase_in_colour;
    std::int8_t background;
    int cells_blanked;
    bool erased;
    std::size_t most_bytes;
    std::string before = "abcdefghij  ";
  };
  const Case cases[] = {
      {true, DefaultColour, 3, false, 8},
      {true, DefaultColour, 4, true, 9},
      {false, DefaultColour, 4, true, 9},
      {false, 1, 4, false, 10},
      {false, 1, 6, false, 12},
      {true, 1, 4, true, 9},
      // Blanks already there before the first change are left alone.
      {true, DefaultColour, 4, true, 9, "abcd  ghij  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " " + std::to_string(c.background) + " " +
                 std::to_string(c.cells_blanked) + (c.erase_in_colour ? " in colour" : ""));
    const CellLook look{7, c.background, false, false};
    const Frame full = TextFrame({c.before, "            "}, look);
    Frame shorter = full;
    for (int column = 10 - c.cells_blanked; column < 10; ++column)
      shorter.At(0, column).glyph = U' ';
    TerminalAbilities abilities = kXterm;
    abilities.erase_in_colour = c.erase_in_colour;
    AnsiTerminal terminal(2, 12, abilities);
    const std::string bytes = PaintTwice(full, shorter, abilities, terminal);
    EXPECT_EQ(bytes.find("\x1b[K") != std::string::npos, c.erased) << bytes;
    EXPECT_LE(bytes.size(), c.most_bytes) << ::testing::PrintToString(bytes);
  }
}

// The whole terminal as a band of text: rows that moved up are scrolled, not
// written again, even in a band of two rows; each new row is written at the
// bottom as it comes in, as a line-by-line program would.
TEST(ScreenPainter, RowsThatMoveUpAreScrolledNotWrittenAgain) {
  struct Case {
    std::vector<std::string> before, after;
    const char* not_written;  // the text of a row that moves up
    std::size_t most_bytes;
    std::int8_t new_background = DefaultColour;
  };
  const Case cases[] = {
      {{"aaaaaaaa", "bbbbbbbb"}, {"bbbbbbbb", "cccccccc"}, "bbbbbbbb", 10},
      {{"aaaaaaaa", "bbbbbbbb", "cccccccc"}, {"bbbbbbbb", "cccccccc", "dddddddd"}, "cccccccc", 10},
      {{"aaaaaaaa", "bbbbbbbb", "cccccccc"}, {"cccccccc", "dddddddd", "eeeeeeee"}, "cccccccc", 20},
      // The line feed brings the new row in in the background it wants.
      {{"aaaaaaaa", "bbbbbbbb", "cccccccc"},
       {"bbbbbbbb", "cccccccc", "dddddddd"},
       "cccccccc",
       15,
       4},
      // Rows that differ in their last cell only are different rows.
      {{"aaaaaaaa", "aaaaaaab"}, {"aaaaaaab", "cccccccc"}, "aaaaaaab", 10},
  };
  for (const Case& c : cases) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(c.after.back() + ", " + kind.name);
      Frame before = TextFrame(c.before);
      before.band_rows = before.rows;
      Frame after = TextFrame(c.after);
      after.band_rows = after.rows;
      for (int column = 0; column < 8; ++column)
        after.At(after.rows - 1, column).look.background = c.new_background;
      AnsiTerminal terminal(before.rows, 8, kind.abilities);
      const std::string bytes = PaintTwice(before, after, kind.abilities, terminal);
      EXPECT_EQ(bytes.find(c.not_written), std::string::npos) << bytes;
      EXPECT_LE(bytes.size(), c.most_bytes) << ::testing::PrintToString(bytes);
    }
  }
}

// A band of rows inside the terminal scrolls in a scrolling region, or by
// deleting and inserting lines; the rows outside it stay; the rows come in
// blank in the background the band's bottom row wants, or are written where
// the terminal erases in its own.
TEST(ScreenPainter, ScrollsABandInsideTheTerminal) {
  const auto banded = [](const std::vector<std::string>& band, std::int8_t bottom_background) {
    std::vector<std::string> rows = {"----"};
    rows.insert(rows.end(), band.begin(), band.end());
    rows.push_back("====");
    Frame frame = TextFrame(rows);
    for (int column = 0; column < 4; ++column)
      frame.At(4, column).look.background = bottom_background;
    frame.band_top = 1;
    frame.band_rows = 4;
    return frame;
  };
  struct Case {
    std::vector<std::string> after;
    std::size_t most_bytes;  // with a scrolling region and erasing in colour
  };
  const Case cases[] = {
      {{"bbbb", "cccc", "dddd", "    "}, 20},
      {{"cccc", "dddd", "    ", "    "}, 32},  // the upper new row wants the default background
      {{"bbbb", "cccc", "dddd", "eeee"}, 27},
  };
  for (const Case& c : cases) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(c.after[0] + ", " + kind.name);
      const Frame before = banded({"aaaa", "bbbb", "cccc", "dddd"}, DefaultColour);
      const Frame after = banded(c.after, 2);
      AnsiTerminal terminal(6, 4, kind.abilities);
      const std::string bytes = PaintTwice(before, after, kind.abilities, terminal);
      const bool scrolls = kind.abilities.scroll_region || kind.abilities.insert_delete_lines;
      if (scrolls) {
        EXPECT_EQ(bytes.find("cccc"), std::string::npos) << bytes;
      }
      if (kind.abilities.scroll_region && kind.abilities.erase_in_colour) {
        EXPECT_LE(bytes.size(), c.most_bytes) << ::testing::PrintToString(bytes);
      }
    }
  }
}

TEST(ScreenPainter, SendsEachLookAsTheTerminalTakesIt) {
  const CellLook looks[] = {
      {0, DefaultColour, false, false},
      {7, DefaultColour, false, false},
      {8, DefaultColour, false, false},
      {15, DefaultColour, false, false},
      {DefaultColour, 0, false, false},
      {DefaultColour, 7, false, false},
      {DefaultColour, 8, false, false},
      {DefaultColour, 15, false, false},
      {3, 4, false, false},
      {DefaultColour, DefaultColour, true, false},
      {DefaultColour, DefaultColour, false, true},
      {9, 12, true, true},
  };
  // Each look after each other, so that every change from one to another is
  // sent: what is shown is right, and no change costs more than naming the
  // look whole after a reset.
  for (const CellLook& first : looks) {
    for (const CellLook& second : looks) {
      Frame frame = TextFrame({"ab  "});
      frame.At(0, 0).look = first;
      frame.At(0, 1).look = second;
      ScreenPainter painter(kXterm);
      AnsiTerminal terminal(1, 4, kXterm);
      const std::string bytes = painter.Paint(frame);
      terminal.Write(bytes);
      EXPECT_EQ(terminal.Differences(frame), "") << ::testing::PrintToString(bytes);
      // The clearing (10), the cursor hidden (6), two characters and two
      // looks of at most "\x1b[0;1;5;91;104m" (15).
      EXPECT_LE(bytes.size(), 10u + 6u + 2u + 2u * 15u) << ::testing::PrintToString(bytes);
    }
  }
  // A look the pen has already costs nothing; a blank shows only its background.
  Frame frame = TextFrame({"a b    "}, {1, 2, false, false});
  frame.At(0, 1).look = {5, 2, true, true};
  ScreenPainter painter(kXterm);
  AnsiTerminal terminal(1, 7, kXterm);
  const std::string bytes = painter.Paint(frame);
  terminal.Write(bytes);
  EXPECT_EQ(terminal.Differences(frame), "");
  EXPECT_EQ(bytes.find("\x1b[", 10), bytes.rfind("\x1b[31;42m")) << ::testing::PrintToString(bytes);
}

// From one cursor place to another by the fewest bytes: CR, line feeds, the
// cells between written again, backspaces, a move within the row or a move.
TEST(ScreenPainter, MovesTheCursorTheShortestWay) {
  struct Case {
    int from_row, from_column, to_row, to_column;
    std::size_t most_bytes;  // with a column move; without, the same but 6 where marked
    std::size_t most_without = 0;
  };
  const Case cases[] = {
      {2, 1, 2, 1, 0},
      {2, 5, 2, 0, 1},
      {2, 3, 3, 0, 2},
      {2, 3, 4, 0, 3},
      {1, 3, 4, 0, 4},
      {4, 0, 2, 0, 4},
      {2, 1, 2, 2, 1},
      {2, 1, 2, 4, 3},
      {2, 1, 2, 5, 4},
      {2, 5, 2, 4, 1},
      {2, 5, 2, 2, 3},
      {2, 5, 2, 1, 4, 6},
      {4, 3, 2, 7, 6},
      {0, 0, 0, 2, 4},  // cells in another look than the pen's are not
                        // written again
      {3, 0, 3, 3, 4},  // nor characters beyond ASCII
      {5, 0, 5, 3, 3},  // blanks are
  };
  for (const bool column_move : {true, false}) {
    TerminalAbilities abilities = kXterm;
    abilities.column_move = column_move;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.from_row) + "," + std::to_string(c.from_column) + " to " +
                   std::to_string(c.to_row) + "," + std::to_string(c.to_column) +
                   (column_move ? "" : ", no column move"));
      Frame frame = TextFrame({"xyz         ", "            ", "abcdefghij  ",
                               "\xe9\xe9\xe9         ", "            ", "            "});
      for (int column = 0; column < 3; ++column) frame.At(0, column).look = {1, 0, false, false};
      frame.cursor_shown = true;
      frame.cursor_row = c.from_row;
      frame.cursor_column = c.from_column;
      ScreenPainter painter(abilities);
      AnsiTerminal terminal(6, 12, abilities);
      terminal.Write(painter.Paint(frame));
      frame.cursor_row = c.to_row;
      frame.cursor_column = c.to_column;
      const std::string bytes = painter.Paint(frame);
      terminal.Write(bytes);
      EXPECT_EQ(terminal.Row(), c.to_row);
      EXPECT_EQ(terminal.Column(), c.to_column);
      EXPECT_EQ(terminal.Differences(frame), "");
      EXPECT_EQ(terminal.Refused(), "");
      const std::size_t most = !column_move && c.most_without > 0 ? c.most_without : c.most_bytes;
      EXPECT_LE(bytes.size(), most) << ::testing::PrintToString(bytes);
    }
  }
}

TEST(ScreenPainter, ShowsAndHidesTheCursorOnlyWhenThatChanges) {
  Frame frame = TextFrame({"    ", "    "});
  ScreenPainter painter(kXterm);
  AnsiTerminal terminal(2, 4, kXterm);
  terminal.Write("\x1b[?25l");
  const auto paint = [&] {
    const std::string bytes = painter.Paint(frame);
    terminal.Write(bytes);
    EXPECT_EQ(terminal.CursorVisible(), frame.cursor_shown);
    if (frame.cursor_shown) {
      EXPECT_EQ(terminal.Row(), frame.cursor_row);
      EXPECT_EQ(terminal.Column(), frame.cursor_column);
    }
    return bytes;
  };
  frame.cursor_shown = true;
  paint();
  EXPECT_EQ(paint(), "");
  frame.cursor_shown = false;
  EXPECT_LE(paint().size(), 6u);
  EXPECT_EQ(paint(), "");
  frame.cursor_shown = true;
  frame.cursor_row = 1;
  frame.cursor_column = 2;
  EXPECT_LE(paint().size(), 12u);
  // After Forget nothing of the terminal is taken as known, the cursor neither.
  painter.Forget();
  terminal.Write("\x1b[?25l\x1b[H");
  paint();
  // A frame of another size starts afresh too.
  frame = TextFrame({"     ", "     "});
  terminal = AnsiTerminal(2, 5, kXterm);
  paint();
}

// Whether `bytes` hold a CSI n b.
bool SendsRepeat(const std::string& bytes) {
  for (std::size_t k = bytes.find("\x1b["); k != std::string::npos;
       k = bytes.find("\x1b[", k + 1)) {
    std::size_t end = k + 2;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
    if (end > k + 2 && end < bytes.size() && bytes[end] == 'b') return true;
  }
  return false;
}

// Runs of one character are repeated where the terminal repeats, and only
// where that costs less.
TEST(ScreenPainter, RepeatsRunsOfOneCharacterWhereTheTerminalCan) {
  struct Case {
    std::string row;
    bool repeated;
  };
  const Case cases[] = {
      {std::string(40, '=') + std::string(40, ' '), true},
      {"=====" + std::string(75, ' '), false},  // as short written out
      {"ab" + std::string(70, '-') + "cd      ", true},
  };
  for (const Case& c : cases) {
    for (const bool repeat : {true, false}) {
      SCOPED_TRACE(c.row.substr(0, 10) + (repeat ? ", repeating" : ""));
      TerminalAbilities abilities = kScreen;
      abilities.repeat = repeat;
      const Frame blank = TextFrame({std::string(80, ' ')}, {7, 1, false, false});
      const Frame drawn = TextFrame({c.row}, {7, 1, false, false});
      AnsiTerminal terminal(1, 80, abilities);
      const std::string bytes = PaintTwice(blank, drawn, abilities, terminal);
      EXPECT_EQ(SendsRepeat(bytes), repeat && c.repeated) << ::testing::PrintToString(bytes);
    }
  }
}

}  // namespace
}  // namespace fablemoor
