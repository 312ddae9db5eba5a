/*
 * Checks how an 80 by 25 character screen becomes a frame of terminal cells, and how the view
 * pages back over rows that scrolled away. Most tests write to a VirtualScreen, compose a Frame
 * through a Palette, and read glyphs, looks and cursor back from it. A ViewState lives on from one
 * compose to the next: composing settles its top row and cuts its rows back to range, and PageBack
 * works from both. The random play at the end holds FrameComposer, which also reports what changed
 * since its last frame, against ComposeFrame.
 */
#include "terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace fablemoor {
namespace {

Palette TestPalette(int colours = 256) {
  Palette palette;
  palette.colours = colours;
  // All 256 codes get a glyph, as screen cells may hold characters outside ASCII.
  for (int code = 0; code < 256; ++code)
    palette.glyphs[code] = TerminalGlyph(static_cast<unsigned char>(code), true);
  return palette;
}

// The text of one terminal row of a frame, blanks at the end removed.
std::string FrameRow(const Frame& frame, int row) {
  std::string text;
  for (int column = 0; column < frame.columns; ++column)
    AppendUtf8(text, frame.At(row, column).glyph);
  // For a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  return text.erase(text.find_last_not_of(' ') + 1);
}

void WriteNumberedLines(VirtualScreen& screen, int first, int last) {
  for (int k = first; k <= last; ++k) {
    screen.WriteItem("line " + std::to_string(k));
    screen.NewLine();
  }
}

TEST(ViewportTop, KeepsTheCursorsRowInSightMovingAsLittleAsItCan) {
  struct Case {
    int shown, cursor, previous, top;
  };
  // Rows count from 1, and the top is at most 25 - shown + 1, which is 2 for 24 rows. The previous
  // top decides only when the cursor is in sight from both tops, as on row 24.
  const Case cases[] = {
      {25, 25, 1, 1},                  // all rows fit
      {24, 1, 1, 1},  {24, 24, 1, 1},  // the top 24 while the cursor is in them
      {24, 25, 1, 2},                  // scrolling play: the bottom 24, prompt in sight
      {24, 24, 2, 2},                  // a step back up does not move the view
      {24, 1, 2, 1},                   // after a clear the top again
      {24, 10, 9, 2},                  // a previous top out of range is brought back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + " rows, cursor " + std::to_string(c.cursor));
    EXPECT_EQ(ViewportTop(c.shown, c.cursor, c.previous), c.top);
  }
}

TEST(ComposeFrame, ATerminalOf24RowsShowsTheRowsThatHoldThePrompt) {
  VirtualScreen screen;
  WriteNumberedLines(screen, 1, 30);
  screen.WriteItem("What now ? ");
  ViewState view;
  const Frame frame = ComposeFrame(screen, TestPalette(), 24, 80, view);
  EXPECT_EQ(view.top, 2);
  EXPECT_EQ(FrameRow(frame, 0), "line 8");
  EXPECT_EQ(FrameRow(frame, 23), "What now ?");
  EXPECT_TRUE(frame.cursor_shown);
  EXPECT_EQ(frame.cursor_row, 23);
  EXPECT_EQ(frame.cursor_column, 11);
  // A cleared screen is shown from its first row.
  screen.Clear();
  screen.WriteItem("Hello.");
  // The view still has its top at 2 here, so the cursor's return to the first row has to pull it
  // up.
  ComposeFrame(screen, TestPalette(), 24, 80, view);
  EXPECT_EQ(view.top, 1);
}

TEST(ComposeFrame, CentresTheScreenInItsBorder) {
  VirtualScreen screen;
  screen.SetColour(14, 1, 4);
  screen.Clear();
  screen.WriteItem("Hi");
  ViewState view;
  const Frame frame = ComposeFrame(screen, TestPalette(16), 29, 90, view);
  // 4 spare rows and 10 spare columns put the screen at row 2, columns 5 to 84. Columns 4 and 85
  // are thus the border cells next to it, and two characters leave the cursor at 5 + 2 = 7.
  EXPECT_EQ(frame.band_top, 2);
  EXPECT_EQ(frame.band_rows, 25);
  EXPECT_EQ(frame.At(2, 5).glyph, U'H');
  EXPECT_EQ(frame.At(2, 5).look, (CellLook{11, 4, false, false}));  // yellow on blue
  EXPECT_EQ(frame.At(0, 0).look, (CellLook{7, 1, false, false}));   // the red border
  EXPECT_EQ(frame.At(2, 4).look.background, 1);
  EXPECT_EQ(frame.At(2, 85).look.background, 1);
  EXPECT_EQ(frame.cursor_row, 2);
  EXPECT_EQ(frame.cursor_column, 7);
}

TEST(ComposeFrame, ATooSmallTerminalShowsTheNoticeAndNoCursor) {
  VirtualScreen screen;
  screen.SetColour(14, 1, 4);
  ViewState view;
  const Frame frame = ComposeFrame(screen, TestPalette(), 23, 80, view);
  EXPECT_FALSE(frame.cursor_shown);
  EXPECT_EQ(frame.band_rows, 0);
  // Three lines in 23 rows start at (23 - 3) / 2 = 10. Each is centred by its own length: 27
  // characters start at (80 - 27) / 2 = 26, 16 at 32 and 11 at 34.
  EXPECT_EQ(FrameRow(frame, 9), "");
  EXPECT_EQ(FrameRow(frame, 10), std::string(26, ' ') + "Please enlarge the terminal");
  EXPECT_EQ(FrameRow(frame, 11), std::string(32, ' ') + "to 80x24 or more");
  EXPECT_EQ(FrameRow(frame, 12), std::string(34, ' ') + "(now 80x23)");
  EXPECT_EQ(FrameRow(frame, 13), "");
  // Light grey on black, whatever the screen's colours, or the terminal's own.
  EXPECT_EQ(frame.At(10, 26).look, (CellLook{7, 0, false, false}));
  EXPECT_EQ(frame.At(0, 0).look, (CellLook{7, 0, false, false}));
  // At 10 rows by 40 columns the notice takes rows 3 to 5, so this cell lies within its last line.
  EXPECT_EQ(ComposeFrame(screen, TestPalette(0), 10, 40, view).At(5, 20).look,
            (CellLook{DefaultColour, DefaultColour, false, false}));
}

TEST(Scrollback, PagesThroughTheRowsThatScrolledAway) {
  VirtualScreen screen;
  WriteNumberedLines(screen, 1, 100);  // lines 1..76 scrolled away
  ViewState view;
  ComposeFrame(screen, TestPalette(), 25, 80, view);
  view.back = PageBack(view, 1, 25, static_cast<int>(screen.History().size()));
  EXPECT_EQ(view.back, 23);
  Frame frame = ComposeFrame(screen, TestPalette(), 25, 80, view);
  EXPECT_EQ(FrameRow(frame, 0), "line 54");
  EXPECT_EQ(FrameRow(frame, 23), "line 77");
  EXPECT_EQ(FrameRow(frame, 24).substr(0, 27), " Scrollback: 23 rows back. ");
  EXPECT_FALSE(frame.cursor_shown);
  // Paging stops at the oldest row kept, and back down at the live screen.
  for (int k = 0; k < 10; ++k)
    view.back = PageBack(view, 1, 25, static_cast<int>(screen.History().size()));
  // The steps go 46, 69 and then 76 instead of 92, the number of rows kept. Downwards 53, 30 and 7
  // end at 0 in the same way.
  EXPECT_EQ(view.back, 76);
  frame = ComposeFrame(screen, TestPalette(), 25, 80, view);
  EXPECT_EQ(FrameRow(frame, 0), "line 1");
  view.back = PageBack(view, -1, 25, 76);
  EXPECT_EQ(view.back, 53);
  for (int k = 0; k < 10; ++k) view.back = PageBack(view, -1, 25, 76);
  EXPECT_EQ(view.back, 0);
  frame = ComposeFrame(screen, TestPalette(), 25, 80, view);
  EXPECT_TRUE(frame.cursor_shown);
  EXPECT_EQ(FrameRow(frame, 23), "line 100");
}

// The marker takes the bottom row the screen shows, dark on light grey, across
// the screen's 80 columns only.
TEST(Scrollback, TheMarkerTakesTheLastRowShown) {
  struct Case {
    int rows, columns;
    int top, left, marker_row;
    const char* first_text_row;
  };
  const Case cases[] = {
      {25, 80, 0, 0, 24, "line 54"},
      {24, 80, 0, 0, 23, "line 55"},  // the screen's first row is out of sight
      {27, 90, 1, 5, 25, "line 54"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    VirtualScreen screen;
    screen.SetColour(15, 1, 2);
    WriteNumberedLines(screen, 1, 100);
    ViewState view;
    // A live frame comes first, so that view.top is settled for this size before the view goes
    // back.
    ComposeFrame(screen, TestPalette(16), c.rows, c.columns, view);
    view.back = 23;
    const Frame frame = ComposeFrame(screen, TestPalette(16), c.rows, c.columns, view);
    EXPECT_EQ(FrameRow(frame, c.top).substr(c.left), c.first_text_row);
    EXPECT_EQ(FrameRow(frame, c.marker_row - 1).substr(c.left), "line 77");
    EXPECT_EQ(FrameRow(frame, c.marker_row),
              std::string(c.left, ' ') +
                  " Scrollback: 23 rows back.  PgUp/PgDn to page, any other key to return");
    const CellLook marker{0, 7, false, false};
    EXPECT_EQ(frame.At(c.marker_row, c.left).look, marker);
    EXPECT_EQ(frame.At(c.marker_row, c.left + 79).look, marker);
    // Without a border at the sides, columns left - 1 and left + 80 would lie outside the frame.
    if (c.left > 0) {
      EXPECT_EQ(frame.At(c.marker_row, c.left - 1).look, (CellLook{7, 2, false, false}));
      EXPECT_EQ(frame.At(c.marker_row, c.left + 80).look, (CellLook{7, 2, false, false}));
    }
  }
}

TEST(PageBack, PagesByTheRowsShownLessTwoBetweenTheLiveScreenAndTheOldest) {
  struct Case {
    int top, back, direction, shown, history, result;
  };
  // The limit is history + top - 1, as screen rows above the view count too: 76 with top 1, 77
  // with top 2. A step is at least one row, so with 2 or 3 rows shown 5 becomes 6, and with 4 it
  // becomes 7.
  const Case cases[] = {
      {1, 0, 1, 25, 76, 23},  {1, 23, 1, 25, 76, 46}, {1, 70, 1, 25, 76, 76},
      {2, 70, 1, 24, 76, 77},  // the screen's first row is out of sight too
      {2, 0, 1, 24, 10, 11},  {1, 30, -1, 25, 76, 7}, {1, 7, -1, 25, 76, 0},
      {1, 0, -1, 25, 76, 0},  {1, 0, 1, 25, 0, 0},    {1, 5, 1, 2, 100, 6},
      {1, 5, 1, 3, 100, 6},   {1, 5, 1, 4, 100, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.back) + " back, " + std::to_string(c.direction));
    ViewState view;
    view.top = c.top;
    view.back = c.back;
    EXPECT_EQ(PageBack(view, c.direction, c.shown, c.history), c.result);
  }
}

TEST(ComposeFrame, RowsBackAreCutToTheRowsThereAre) {
  struct Case {
    int rows, back, cut;
    const char *first_text_row, *last_text_row;
  };
  const Case cases[] = {
      {25, 1000, 6, "line 1", "line 24"},
      {24, 1000, 7, "line 1", "line 23"},  // the screen's first row is out of sight too
      {25, -3, 0, "line 7", "line 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.back) + " back");
    VirtualScreen screen;
    WriteNumberedLines(screen, 1, 30);  // lines 1..6 scrolled away
    ViewState view;
    ComposeFrame(screen, TestPalette(), c.rows, 80, view);
    view.back = c.back;
    const Frame frame = ComposeFrame(screen, TestPalette(), c.rows, 80, view);
    // The cut value is written back to the view, so the next page starts from what is shown and
    // not from 1000.
    EXPECT_EQ(view.back, c.cut);
    EXPECT_EQ(FrameRow(frame, 0), c.first_text_row);
    // The bottom row is passed over: it holds the marker when the view is back and the empty
    // cursor row when it is live.
    EXPECT_EQ(FrameRow(frame, c.rows - 2), c.last_text_row);
  }
}

TEST(Scrollback, KeepsTheLast500RowsWithTheirColours) {
  VirtualScreen screen;
  screen.SetColour(12, 1, 0);
  WriteNumberedLines(screen, 1, 600);
  ASSERT_EQ(screen.History().size(), HistoryRows);
  EXPECT_EQ(screen.History().front()[5].character, '7');  // line 77 is the oldest kept
  EXPECT_EQ(screen.History().front()[6].character, '7');
  EXPECT_EQ(screen.History().back()[0].foreground, 12);
  // A clear keeps the rows down to the last with text.
  VirtualScreen cleared;
  cleared.WriteItem("one");
  cleared.NewLine();
  cleared.WriteItem("two");
  cleared.Clear();
  EXPECT_EQ(cleared.History().size(), 2u);
}

TEST(ScreenText, IsTheRowsTextWithoutTrailingBlanksOrEmptyRows) {
  VirtualScreen screen;
  screen.WriteItem("You won!  ");
  screen.NewLine();
  screen.NewLine();
  screen.PutCharacter('\xdb');  // a full block
  screen.PutCharacter('\x03');  // a heart
  screen.NewLine();
  // An empty row between texts stays as an empty line, while the rows after the last text add
  // nothing.
  EXPECT_EQ(ScreenText(screen, TestPalette()), "You won!\n\n\u2588\u2665\n");
  Palette ascii = TestPalette();
  for (int code = 0; code < 256; ++code)
    ascii.glyphs[code] = TerminalGlyph(static_cast<unsigned char>(code), false);
  EXPECT_EQ(ScreenText(screen, ascii), "You won!\n\n??\n");
  EXPECT_EQ(ScreenText(VirtualScreen(), ascii), "");
}

}  // namespace
}  // namespace fablemoor

namespace fablemoor {
namespace {

// Both rows are read over the width of a, so b must be as wide. Below, this needs a change of size
// to come as a whole frame, which is not compared with the previous one.
bool SameCells(const Frame& a, int row_a, const Frame& b, int row_b) {
  for (int column = 0; column < a.columns; ++column)
    if (!(a.At(row_a, column) == b.At(row_b, column))) return false;
  return true;
}

// Frame after frame, the composer's frames are the whole frames, and what it
// says of them holds: a row not marked changed is the previous frame's row
// `scrolled` lower in the band, or the same row outside it, and the row ends
// it knows are blank runs of the row's last cell.
TEST(FrameComposer, ComposesWhatComposeFrameDoesAndSaysWhatChanged) {
  // The seed is fixed, so a given build plays the same steps on each run and the traced step
  // number leads back to a failure.
  std::mt19937 random(7);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const Palette palette = TestPalette(16);
  VirtualScreen screen;
  FrameComposer composer;
  ViewState view;
  // Only back is copied into this view at each step. Its top is left alone, so both ways of
  // composing must reach the same top by themselves.
  ViewState whole_view;
  int rows = 25;
  int columns = 80;
  Frame previous;
  int incremental = 0;
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    switch (pick(0, 12)) {
      case 0:
        screen.SetColour(pick(0, 31), pick(0, 7), pick(0, 5) == 0 ? pick(0, 15) : screen.Border());
        break;
      case 1:
        if (pick(0, 5) == 0) screen.Clear();
        break;
      case 2:
        screen.MoveCursor(pick(1, 25), pick(1, 80));
        break;
      case 3:
        for (int k = pick(1, 4); k > 0; --k) screen.NewLine();
        break;
      case 4:
        screen.EraseBack();
        break;
      case 5:
        if (pick(0, 10) == 0) {
          // The ranges lie on both sides of 24 rows and 80 columns, so the play can reach the
          // notice, a cut view, the exact fit and a bordered screen.
          rows = pick(22, 28);
          columns = pick(79, 84);
        }
        break;
      case 6:
        if (pick(0, 3) == 0)
          view.back =
              PageBack(view, pick(0, 1) ? 1 : -1, 24, static_cast<int>(screen.History().size()));
        break;
      case 7:
        view.back = 0;
        break;
      default: {
        std::string text;
        for (int k = pick(1, 30); k > 0; --k) text.push_back(static_cast<char>(pick(32, 126)));
        screen.WriteItem(text);
      }
    }
    whole_view.back = view.back;
    const Frame wanted = ComposeFrame(screen, palette, rows, columns, whole_view);
    const Frame& frame = composer.Compose(screen, palette, rows, columns, view);
    ASSERT_EQ(view.top, whole_view.top);
    ASSERT_EQ(view.back, whole_view.back);
    ASSERT_EQ(frame.rows, wanted.rows);
    ASSERT_EQ(frame.columns, wanted.columns);
    for (int row = 0; row < frame.rows; ++row)
      ASSERT_TRUE(SameCells(frame, row, wanted, row)) << row;
    EXPECT_EQ(frame.cursor_shown, wanted.cursor_shown);
    if (wanted.cursor_shown) {
      EXPECT_EQ(frame.cursor_row, wanted.cursor_row);
      EXPECT_EQ(frame.cursor_column, wanted.cursor_column);
    }
    EXPECT_EQ(frame.band_top, wanted.band_top);
    EXPECT_EQ(frame.band_rows, wanted.band_rows);
    if (!frame.whole) {
      ++incremental;
      ASSERT_EQ(frame.changed.size(), static_cast<std::size_t>(frame.rows));
      // Under the notice the band has no rows and a scrolled of 0 would fail here, so those frames
      // have to be whole.
      ASSERT_LT(frame.scrolled, frame.band_rows);
      for (int row = 0; row < frame.rows; ++row) {
        // A marked row may still be equal to the old one; what must not happen is a changed row
        // left unmarked.
        if (frame.changed[row]) continue;
        const bool in_band = row >= frame.band_top && row < frame.band_top + frame.band_rows;
        // In a band of 25 rows with scrolled 3, band row 0 is held against the previous row 3.
        // Band rows 22 to 24 have no source inside the band, so they have to be marked.
        ASSERT_TRUE(SameCells(frame, row, previous, in_band ? row + frame.scrolled : row)) << row;
      }
    }
    for (std::size_t row = 0; row < frame.same_from.size(); ++row)
      for (int column = frame.same_from[row]; column < frame.columns; ++column)
        ASSERT_EQ(frame.At(static_cast<int>(row), column),
                  frame.At(static_cast<int>(row), frame.columns - 1));
    // This is a copy, so the next step can compare with these cells even if Compose reuses its
    // frame.
    previous = frame;
  }
  // Without this count a composer that returned whole frames only would pass, as the checks on
  // changed rows would not run.
  EXPECT_GT(incremental, 1000);  // the play mostly made frames of changed rows
}

// A typed key changes one row; a reply scrolls and brings new rows in.
TEST(FrameComposer, MarksTheRowsATurnChanges) {
  VirtualScreen screen;
  for (int k = 0; k < 30; ++k) {
    screen.WriteItem("line " + std::to_string(k));
    screen.NewLine();
  }
  screen.WriteItem("What now ? ");
  FrameComposer composer;
  ViewState view;
  const auto changed_rows = [](const Frame& frame) {
    std::vector<int> rows;
    for (int row = 0; row < frame.rows; ++row)
      if (frame.changed[row]) rows.push_back(row);
    return rows;
  };
  EXPECT_TRUE(composer.Compose(screen, TestPalette(), 25, 80, view).whole);
  screen.PutCharacter('L');
  const Frame& typed = composer.Compose(screen, TestPalette(), 25, 80, view);
  EXPECT_FALSE(typed.whole);
  EXPECT_EQ(typed.scrolled, 0);
  EXPECT_EQ(changed_rows(typed), (std::vector<int>{24}));
  screen.NewLine();
  screen.WriteItem("Dropped.");
  screen.NewLine();
  screen.NewLine();
  screen.WriteItem("What now ? ");
  const Frame& turn = composer.Compose(screen, TestPalette(), 25, 80, view);
  // Three new lines at the bottom scroll three rows. The old prompt with its L moves from row 24
  // to 21 unmarked, and the reply, an empty row and the new prompt fill 22 to 24.
  EXPECT_EQ(turn.scrolled, 3);
  EXPECT_EQ(changed_rows(turn), (std::vector<int>{22, 23, 24}));
  EXPECT_TRUE(composer.Compose(screen, TestPalette(), 25, 80, view).changed ==
              std::vector<char>(25, 0));
  // A new border colour is drawn whole, around the screen.
  composer.Compose(screen, TestPalette(), 27, 90, view);
  // The frame before this one already took the new size, so the border colour alone must make the
  // next one whole.
  screen.SetColour(15, std::nullopt, 2);
  const Frame& bordered = composer.Compose(screen, TestPalette(), 27, 90, view);
  EXPECT_TRUE(bordered.whole);
  EXPECT_EQ(bordered.At(0, 0).look.background, 2);
}

}  // namespace
}  // namespace fablemoor
