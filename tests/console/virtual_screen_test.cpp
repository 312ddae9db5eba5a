/*
 * Drives a text screen of 25 rows by 80 columns through writes, cursor moves, colour changes and
 * clears, then reads back its cells, row texts, cursor and kept rows. The first group of tests
 * covers what is visible: wrapping, scrolling, colours, erasing and the rows that leave the
 * screen. The second covers how a reader of the screen learns what changed: Seen copies the row
 * marks and the scroll count, the test alters the screen, and Changed compares the two. Positions
 * on the screen count from 1, but RowEnd and the lists of kept rows count from 0.
 */
#include "console/virtual_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace fablemoor {
namespace {

TEST(VirtualScreen, AnItemThatDoesNotFitStartsOnTheNextRow) {
  VirtualScreen screen;
  // Columns 61 to 80 leave 20 cells for 30 characters. The item moves to row 2 whole instead of
  // being split, so column 61 stays blank.
  screen.MoveCursor(1, 61);
  screen.WriteItem(std::string(30, 'x'));
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.RowText(2).substr(0, 31), std::string(30, 'x') + " ");
  EXPECT_EQ(screen.At(1, 61).character, ' ');
}

TEST(VirtualScreen, ALongTextAtColumnOneIsPrecededByAnEmptyRow) {
  VirtualScreen screen;
  // The text is longer than the 80 cells left, so it moves to the next row even though it starts
  // at column 1. There it has to be split: 80 characters on row 2 and 20 on row 3, with the cursor
  // behind them at column 21.
  screen.WriteItem(std::string(100, 'y'));
  EXPECT_EQ(screen.RowText(1), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(2), std::string(80, 'y'));
  EXPECT_EQ(screen.RowText(3).substr(0, 21), std::string(20, 'y') + " ");
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 21);
}

TEST(VirtualScreen, AFullRowThenALineEndLeavesAnEmptyRow) {
  VirtualScreen screen;
  // Exactly 80 characters fit, and the one in column 80 moves the cursor to row 2 at once. The
  // line end that follows then leaves row 2 empty and goes on to row 3.
  screen.WriteItem(std::string(80, 'z'));
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);
  screen.NewLine();
  screen.WriteItem("next");
  EXPECT_EQ(screen.RowText(3).substr(0, 4), "next");
}

TEST(VirtualScreen, WritingBelowTheLastRowScrollsInTheCurrentBackground) {
  VirtualScreen screen;
  screen.KeepScrolledRows(true);
  screen.SetColour(15, 1, std::nullopt);
  // The first 24 line ends only move the cursor down; the 25th comes on row 25 and scrolls once.
  // So "row 1" leaves the screen, "row 2" becomes the top row and row 25 comes in blank.
  for (int row = 1; row <= 25; ++row) {
    screen.WriteItem("row " + std::to_string(row));
    screen.NewLine();
  }
  EXPECT_EQ(screen.RowText(1).substr(0, 5), "row 2");
  EXPECT_EQ(screen.RowText(24).substr(0, 6), "row 25");
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.At(25, 1), (Cell{' ', 15, 1}));
  ASSERT_EQ(screen.History().size(), 1u);
  // History holds rows of cells and ScrolledRows holds their text; index 4 of "row 1" is the
  // digit.
  EXPECT_EQ(screen.History()[0][4].character, '1');
  ASSERT_EQ(screen.ScrolledRows().size(), 1u);
  EXPECT_EQ(screen.ScrolledRows()[0].substr(0, 5), "row 1");
  // A character written into column 80 of row 25 scrolls too.
  screen.MoveCursor(25, 80);
  // The character is written first and the wrap behind it scrolls, so the mark is found on row 24
  // and the cursor on the new row 25.
  screen.PutCharacter('!');
  EXPECT_EQ(screen.At(24, 80).character, '!');
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(VirtualScreen, ColoursApplyToNewTextOnlyAndClearUsesTheBackground) {
  VirtualScreen screen;
  screen.SetColour(14, 1, 3);
  screen.WriteItem("a");
  // An empty optional leaves that colour as it was, so 'b' still gets background 1 and the border
  // stays 3.
  screen.SetColour(11, std::nullopt, std::nullopt);
  screen.WriteItem("b");
  EXPECT_EQ(screen.At(1, 1).foreground, 14);
  EXPECT_EQ(screen.At(1, 2).foreground, 11);
  EXPECT_EQ(screen.At(1, 2).background, 1);
  EXPECT_EQ(screen.Border(), 3);
  screen.SetColour(15, 4, std::nullopt);
  screen.Clear();
  EXPECT_EQ(screen.At(25, 80).background, 4);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

// A foreground of 16..31 blinks, a background is one of 0..7, a border one of
// 0..15: higher bits are dropped.
TEST(VirtualScreen, ColoursKeepOnlyTheirRange) {
  struct Case {
    int foreground, background, border;
    int shown_foreground, shown_background, shown_border;
  };
  // For example 33 is 32 + 1 and leaves foreground 1, 12 is 8 + 4 and leaves background 4, and 19
  // is 16 + 3 and leaves border 3. The first two rows lie within the ranges and come through
  // unchanged.
  const Case cases[] = {
      {31, 7, 15, 31, 7, 15},
      {16, 0, 0, 16, 0, 0},
      {33, 12, 19, 1, 4, 3},
      {47, 9, 31, 15, 1, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.foreground);
    VirtualScreen screen;
    screen.SetColour(c.foreground, c.background, c.border);
    screen.WriteItem("a");
    EXPECT_EQ(screen.At(1, 1).foreground, c.shown_foreground);
    EXPECT_EQ(screen.At(1, 1).background, c.shown_background);
    EXPECT_EQ(screen.Border(), c.shown_border);
  }
}

TEST(VirtualScreen, EraseBackCrossesToTheRowAbove) {
  VirtualScreen screen;
  screen.MoveCursor(2, 80);
  screen.PutCharacter('z');
  screen.MoveCursor(3, 1);
  screen.EraseBack();
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 80);
  EXPECT_EQ(screen.At(2, 80).character, ' ');
}

TEST(VirtualScreen, EraseBackBlanksInTheCurrentColoursAndStopsAtTheFirstCell) {
  VirtualScreen screen;
  screen.SetColour(14, 2, std::nullopt);
  screen.WriteItem("ab");
  screen.SetColour(11, 5, std::nullopt);
  // The blank takes the colours set now, 11 on 5, not the 14 on 2 in which the 'b' was written;
  // the 'a' before it is untouched.
  screen.EraseBack();
  EXPECT_EQ(screen.At(1, 2), (Cell{' ', 11, 5}));
  EXPECT_EQ(screen.At(1, 1), (Cell{'a', 14, 2}));
  screen.EraseBack();
  screen.EraseBack();  // nothing before the first cell
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 11, 5}));
  // Column 3 was never written, so it still has a new screen's colours, 7 on 0.
  EXPECT_EQ(screen.At(1, 3), (Cell{' ', 7, 0}));
}

TEST(VirtualScreen, TheCursorAndTheCellsAskedForStayOnTheScreen) {
  struct Case {
    int row, column, shown_row, shown_column;
  };
  // Row and column are limited separately: -5,40 keeps its column and 12,99 keeps its row.
  const Case cases[] = {
      {1, 1, 1, 1},     {25, 80, 25, 80}, {0, 0, 1, 1},
      {26, 81, 25, 80}, {-5, 40, 1, 40},  {12, 99, 12, 80},
  };
  VirtualScreen screen;
  screen.WriteItem("first");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    screen.MoveCursor(c.row, c.column);
    EXPECT_EQ(screen.CursorRow(), c.shown_row);
    EXPECT_EQ(screen.CursorColumn(), c.shown_column);
  }
  // Reads are limited in the same way: 0,0 is the first cell and -1,5 is column 5 of row 1, the
  // 't' of "first". Row 30 reads as row 25, which is blank.
  EXPECT_EQ(screen.At(0, 0).character, 'f');
  EXPECT_EQ(screen.At(-1, 5).character, 't');
  EXPECT_EQ(screen.RowText(0).substr(0, 6), "first ");
  EXPECT_EQ(screen.RowText(30), std::string(80, ' '));
}

TEST(VirtualScreen, FindsRowsAndDumpsThemNumbered) {
  VirtualScreen screen;
  screen.WriteItem("You are in a cellar.");
  screen.NewLine();
  screen.MoveCursor(10, 3);
  screen.WriteItem("cellar door  ");
  screen.MoveCursor(25, 1);
  screen.WriteItem("last");
  // Rows 1 and 10 both contain "cellar"; the topmost one is given, and -1 when no row has the
  // text.
  EXPECT_EQ(screen.FindRow("cellar"), 1);
  EXPECT_EQ(screen.FindRow("door"), 10);
  EXPECT_EQ(screen.FindRow("last"), 25);
  EXPECT_EQ(screen.FindRow("attic"), -1);
  // Row numbers are padded to two places. Trailing blanks are cut, so "cellar door  " loses its
  // two, but the two columns in front of it stay.
  std::string dump = " 1|You are in a cellar.\n";
  for (int row = 2; row <= 9; ++row) dump += " " + std::to_string(row) + "|\n";
  dump += "10|  cellar door\n";
  for (int row = 11; row <= 24; ++row) dump += std::to_string(row) + "|\n";
  dump += "25|last\n";
  EXPECT_EQ(screen.Dump(), dump);
}

TEST(VirtualScreen, AClearKeepsOnlyTheRowsDownToTheLastWithText) {
  VirtualScreen screen;
  screen.KeepScrolledRows(true);
  screen.Clear();  // a blank screen leaves nothing
  EXPECT_TRUE(screen.History().empty());
  EXPECT_TRUE(screen.ScrolledRows().empty());
  // Row 3 is written before row 1 to show that rows are kept in screen order, not in the order of
  // writing. The blank row 2 between them is kept as well, which makes three.
  screen.MoveCursor(3, 2);
  screen.WriteItem("third");
  screen.MoveCursor(1, 1);
  screen.WriteItem("first");
  screen.SetColour(12, 3, std::nullopt);
  screen.Clear();
  ASSERT_EQ(screen.History().size(), 3u);
  EXPECT_EQ(screen.History()[0][0].character, 'f');
  EXPECT_EQ(screen.History()[2][1].character, 't');
  ASSERT_EQ(screen.ScrolledRows().size(), 3u);
  EXPECT_EQ(screen.ScrolledRows()[0].substr(0, 6), "first ");
  EXPECT_EQ(screen.ScrolledRows()[1], std::string(80, ' '));
  EXPECT_EQ(screen.ScrolledRows()[2].substr(0, 7), " third ");
  // The cleared screen is blank in the colours of the time.
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 12, 3}));
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 12, 3}));
  // Without keeping, the scrolled rows' text is not kept; their cells still are.
  VirtualScreen unkept;
  unkept.WriteItem("one");
  unkept.Clear();
  EXPECT_TRUE(unkept.ScrolledRows().empty());
  EXPECT_EQ(unkept.History().size(), 1u);
}

}  // namespace
}  // namespace fablemoor

namespace fablemoor {
namespace {

// What a face keeps of the screen it drew: each row's mark and the scrolls.
struct Seen {
  explicit Seen(const VirtualScreen& screen)
      : marks(screen.RowMarks()), scrolls(screen.Scrolls()) {}
  // The rows (1..25) that changed since, taking the scrolls into account: a
  // row is unchanged when its mark is the one seen where it was before.
  std::vector<int> Changed(const VirtualScreen& screen) const {
    // Scrolls since the snapshot; each one moved every row up by one.
    const auto moved = static_cast<int>(screen.Scrolls() - scrolls);
    std::vector<int> rows;
    // A row now at `row` was at `row + moved`, whose mark has index `row + moved - 1`. After two
    // scrolls row 8 is compared with the mark of the old row 10, while rows 24 and 25 came in
    // since. The test against ScreenRows has to come first, as it also keeps the index inside the
    // array.
    for (int row = 1; row <= ScreenRows; ++row)
      if (row + moved > ScreenRows || screen.RowMark(row) != marks[row + moved - 1])
        rows.push_back(row);
    return rows;
  }
  std::array<std::uint64_t, ScreenRows> marks;
  std::uint64_t scrolls;
};

TEST(VirtualScreenChanges, EachChangeMarksItsRowAndNoOther) {
  // Each change starts with the cursor at row 5, column 10 of a blank screen, and `rows` lists the
  // rows it must mark. From there 71 cells are left, so 79 characters go to row 6 and row 5 stays
  // unmarked. Marks follow writing, not a difference in content: erasing a blank cell or clearing
  // a blank screen counts as a change.
  struct Case {
    const char* name;
    std::function<void(VirtualScreen&)> change;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"nothing", [](VirtualScreen&) {}, {}},
      {"colours and cursor",
       [](VirtualScreen& s) {
         s.SetColour(12, 3, 5);
         s.MoveCursor(20, 7);
       },
       {}},
      {"a character", [](VirtualScreen& s) { s.PutCharacter('x'); }, {5}},
      {"an item", [](VirtualScreen& s) { s.WriteItem("hello"); }, {5}},
      {"an item on the next row", [](VirtualScreen& s) { s.WriteItem(std::string(79, 'y')); }, {6}},
      {"an item longer than a row",
       [](VirtualScreen& s) {
         s.MoveCursor(5, 1);
         // Row 5 is skipped without being written, so only the two rows that receive text are
         // marked.
         s.WriteItem(std::string(100, 'y'));
       },
       {6, 7}},
      {"a line end", [](VirtualScreen& s) { s.NewLine(); }, {}},
      {"erasing back", [](VirtualScreen& s) { s.EraseBack(); }, {5}},
      {"erasing back across a row",
       [](VirtualScreen& s) {
         s.MoveCursor(5, 1);
         s.EraseBack();
       },
       {4}},
      {"a clear", [](VirtualScreen& s) { s.Clear(); },
       [] {
         std::vector<int> all;
         for (int row = 1; row <= ScreenRows; ++row) all.push_back(row);
         return all;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualScreen screen;
    screen.MoveCursor(5, 10);
    // Taken after the cursor is placed, so that only the change under test lies between the
    // snapshot and the comparison.
    const Seen seen(screen);
    c.change(screen);
    EXPECT_EQ(seen.Changed(screen), c.rows);
  }
}

// A scroll moves the marks with the rows and counts itself: the rows that
// moved up are unchanged, the rows that came in are not; what changes on a
// moved row after the scroll is seen too.
TEST(VirtualScreenChanges, AScrollMovesTheMarksWithTheRows) {
  VirtualScreen screen;
  for (int row = 1; row <= 25; ++row) {
    // Placing the cursor for each row avoids a line end on row 25, which would scroll before the
    // snapshot is taken.
    screen.MoveCursor(row, 1);
    screen.WriteItem("row " + std::to_string(row));
  }
  const Seen seen(screen);
  const std::uint64_t mark_of_row_10 = screen.RowMark(10);
  screen.NewLine();  // from row 25: one scroll
  screen.WriteItem("new");
  screen.NewLine();  // another
  EXPECT_EQ(screen.Scrolls() - seen.scrolls, 2u);
  EXPECT_EQ(screen.RowMark(8), mark_of_row_10);
  // "new" was written on row 25 and moved up to 24 by the second scroll; row 25 is the blank row
  // that came in then.
  EXPECT_EQ(seen.Changed(screen), (std::vector<int>{24, 25}));
  screen.MoveCursor(3, 1);
  screen.PutCharacter('!');
  EXPECT_EQ(seen.Changed(screen), (std::vector<int>{3, 24, 25}));
  // A clear scrolls nothing and changes every row.
  const Seen before_clear(screen);
  screen.Clear();
  EXPECT_EQ(screen.Scrolls(), before_clear.scrolls);
  EXPECT_EQ(before_clear.Changed(screen).size(), 25u);
}

// The written part of a row: past it every cell is as the row was cleared or
// scrolled in, whatever was written before.
TEST(VirtualScreenChanges, KnowsWhereTheWrittenPartOfARowEnds) {
  VirtualScreen screen;
  screen.SetColour(15, 1, std::nullopt);
  screen.Clear();
  // RowEnd takes the row counted from 0 and gives the last written column counted from 1, with 0
  // for a row that has none.
  EXPECT_EQ(screen.RowEnd(0), 0);
  screen.WriteItem("hello");
  EXPECT_EQ(screen.RowEnd(0), 5);
  screen.MoveCursor(1, 3);
  screen.PutCharacter('L');
  EXPECT_EQ(screen.RowEnd(0), 5);
  screen.MoveCursor(1, 20);
  // The end moves to 19 although the cell is blank, because an erased cell may differ in colour
  // from the rest of the row. A reader that stopped at the last visible character would miss it.
  screen.EraseBack();  // blanks column 19 in the colours of now
  EXPECT_EQ(screen.RowEnd(0), 19);
  screen.MoveCursor(2, 1);
  screen.WriteItem(std::string(80, 'w'));
  EXPECT_EQ(screen.RowEnd(1), 80);
  // Row 0 is checked from column 20 on; row 1 is full, so its inner loop does not run.
  for (int row = 0; row < 2; ++row)
    for (int column = screen.RowEnd(row) + 1; column <= ScreenColumns; ++column)
      ASSERT_EQ(screen.At(row + 1, column), (Cell{' ', 15, 1}));
  // A row scrolled in is blank again, the moved rows keep theirs.
  screen.MoveCursor(25, 1);
  // This scrolls once: the full row moves from index 1 to index 0 with its end of 80, and the row
  // that comes in at index 24 starts at 0.
  screen.NewLine();
  EXPECT_EQ(screen.RowEnd(24), 0);
  EXPECT_EQ(screen.RowEnd(0), 80);
  EXPECT_EQ(screen.RowText(1), std::string(80, 'w'));
}

}  // namespace
}  // namespace fablemoor
