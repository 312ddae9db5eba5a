#include "terminal/terminal_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace fablemoor {
namespace {

TEST(LayOutScreen, CentresTheScreenInATerminalLargeEnough) {
  struct Case {
    int rows, columns;
    TerminalLayout layout;
  };
  const Case cases[] = {
      {25, 80, {true, 0, 0, 25}},    // exactly filled
      {26, 81, {true, 0, 0, 25}},    // the odd cell goes below and to the right
      {40, 100, {true, 7, 10, 25}},  // 15 rows and 20 columns to share
      {27, 83, {true, 1, 1, 25}},
      {24, 80, {true, 0, 0, 24}},  // one screen row out of sight
      {24, 90, {true, 0, 5, 24}},
      {23, 80, {}},
      {25, 79, {}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const TerminalLayout layout = LayOutScreen(c.rows, c.columns);
    EXPECT_EQ(layout.fits, c.layout.fits);
    EXPECT_EQ(layout.top, c.layout.top);
    EXPECT_EQ(layout.left, c.layout.left);
    EXPECT_EQ(layout.rows, c.layout.rows);
  }
}

TEST(LayOutNotice, IsCentredAndNamesTheSize) {
  const std::vector<NoticeLine> lines = LayOutNotice(20, 60);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Please enlarge the terminal");
  EXPECT_EQ(lines[1].text, "to 80x24 or more");
  EXPECT_EQ(lines[2].text, "(now 60x20)");
  EXPECT_EQ(lines[0].row, 8);
  EXPECT_EQ(lines[2].row, 10);
  EXPECT_EQ(lines[0].column, (60 - 27) / 2);
}

TEST(LayOutNotice, CutsItsLinesToASmallTerminal) {
  struct Line {
    int row, column;
    std::string text;
  };
  struct Case {
    int rows, columns;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {1, 5, {{0, 0, "Pleas"}}},
      {2, 10, {{0, 0, "Please enl"}, {1, 0, "to 80x24 o"}}},
      {3, 20, {{0, 0, "Please enlarge the t"}, {1, 2, "to 80x24 or more"}, {2, 5, "(now 20x3)"}}},
      {4,
       30,
       {{0, 1, "Please enlarge the terminal"}, {1, 7, "to 80x24 or more"}, {2, 10, "(now 30x4)"}}},
      {7,
       79,
       {{2, 26, "Please enlarge the terminal"},
        {3, 31, "to 80x24 or more"},
        {4, 34, "(now 79x7)"}}},
      {0, 40, {}},
      {5, 0, {}},
      {-2, -3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const std::vector<NoticeLine> lines = LayOutNotice(c.rows, c.columns);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].row, c.lines[k].row);
      EXPECT_EQ(lines[k].column, c.lines[k].column);
      EXPECT_EQ(lines[k].text, c.lines[k].text);
    }
  }
}

TEST(LayOutNotice, NeverReachesOutsideTheTerminal) {
  for (int rows = 0; rows <= 26; ++rows) {
    for (int columns = 0; columns <= 81; ++columns) {
      for (const NoticeLine& line : LayOutNotice(rows, columns)) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        EXPECT_GE(line.row, 0);
        EXPECT_LT(line.row, rows);
        EXPECT_GE(line.column, 0);
        EXPECT_LE(line.column + static_cast<int>(line.text.size()), columns);
        EXPECT_FALSE(line.text.empty());
      }
    }
  }
  EXPECT_EQ(LayOutNotice(1, 5).size(), 1u);
  EXPECT_EQ(LayOutNotice(1, 5)[0].text, "Pleas");
}

// Each of the PC's eight colours, as foreground and background, and its
// bright form.
TEST(LookOf, MapsEachPcColourToTheTerminals) {
  struct Case {
    int pc;
    std::int8_t terminal;
  };
  const Case cases[] = {{0, 0}, {1, 4}, {2, 2}, {3, 6}, {4, 1}, {5, 5}, {6, 3}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pc);
    const auto bright = static_cast<std::int8_t>(c.terminal + 8);
    EXPECT_EQ(LookOf(c.pc, c.pc, 8), (CellLook{c.terminal, c.terminal, false, false}));
    EXPECT_EQ(LookOf(c.pc + 8, c.pc + 8, 256), (CellLook{bright, bright, false, false}));
    EXPECT_EQ(LookOf(c.pc + 8, c.pc + 8, 8), (CellLook{c.terminal, c.terminal, true, false}));
  }
}

TEST(LookOf, MapsThePcPaletteToTheTerminals) {
  struct Case {
    int foreground, background, colours;
    CellLook look;
  };
  const Case cases[] = {
      {7, 0, 8, {7, 0, false, false}},      // light grey on black
      {1, 6, 8, {4, 3, false, false}},      // blue on brown: the two orders differ
      {3, 4, 8, {6, 1, false, false}},      // cyan on red
      {14, 1, 8, {3, 4, true, false}},      // yellow: bold brown where 8 colours
      {14, 1, 256, {11, 4, false, false}},  // and bright yellow where 16 or more
      {8, 0, 16, {8, 0, false, false}},     // dark grey
      {31, 1, 8, {7, 4, true, true}},       // blinking white
      {20, 0, 256, {1, 0, false, true}},    // blinking red
      {0, 9, 8, {0, 4, false, false}},      // a bright border shows dark with 8 colours
      {0, 9, 16, {0, 12, false, false}},
      {15, 1, 0, {-1, -1, true, false}},   // no colours: brightness stays as bold
      {23, 4, 0, {-1, -1, false, true}},   // and blinking as blinking
      {14, 1, 16, {11, 4, false, false}},  // 16 colours are enough for bright ones
      {14, 1, 15, {3, 4, true, false}},
      {14, 9, 15, {3, 4, true, false}},
      {28, 14, 256, {9, 11, false, true}},  // blinking bright red on yellow
      {16, 15, 256, {0, 15, false, true}},
      {7, 7, 0, {-1, -1, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background) + ", " +
                 std::to_string(c.colours) + " colours");
    EXPECT_EQ(LookOf(c.foreground, c.background, c.colours), c.look);
  }
}

}  // namespace
}  // namespace fablemoor
