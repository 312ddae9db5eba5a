#include "web/web_face.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "test_adventure.h"

namespace fablemoor {

// The tests' model of the page (see tests/web/fake_page/emscripten.h): it
// keeps what the face sent and answers with the keys a test gave it.
namespace fake_page {
namespace {

struct Page {
  // "scrolled", "present", "announce", "poll", "wait", "await", in order
  std::vector<std::string> calls;
  std::vector<std::uint8_t> cells;
  std::vector<std::string> scrolled;  // the text of each row sent as scrolled off
  int cursor_row = 0, cursor_column = 0, border = -1;
  std::vector<std::string> announced;
  std::vector<std::uint32_t> glyphs;
  std::deque<int> keys;  // the keys to come; -1 is a wait that ran out
  std::vector<int> limits;
  std::string notes;
  std::vector<int> warnings;  // each dead-end warning setting the page heard
};
Page page;

int NextOrNone() {
  if (page.keys.empty()) return -1;
  const int key = page.keys.front();
  page.keys.pop_front();
  return key;
}

}  // namespace

void Present(const std::uint8_t* cells, int cursor_row, int cursor_column, int border) {
  page.calls.push_back("present");
  page.cells.assign(cells, cells + 6000);
  page.cursor_row = cursor_row;
  page.cursor_column = cursor_column;
  page.border = border;
}
void Scrolled(const std::uint8_t* cells, int rows) {
  page.calls.push_back("scrolled");
  for (int row = 0; row < rows; ++row) {
    std::string text;
    for (int column = 0; column < 80; ++column)
      text += static_cast<char>(cells[(row * 80 + column) * 3]);
    text.erase(text.find_last_not_of(' ') + 1);
    page.scrolled.push_back(text);
  }
}
void Announce(const char* text, std::size_t length) {
  page.calls.push_back("announce");
  page.announced.emplace_back(text, length);
}
void SetGlyphs(const std::uint32_t* glyphs) {
  page.glyphs.assign(glyphs, glyphs + 256);
}
int PollKey() {
  page.calls.push_back("poll");
  return NextOrNone();
}
int NextKey(int limit) {
  page.calls.push_back("wait");
  page.limits.push_back(limit);
  return NextOrNone();
}

void AwaitAdventure() {
  page.calls.push_back("await");
}
void Note(const char* text) {
  page.notes += text;
}
void Warnings(int on) {
  page.warnings.push_back(on);
}

}  // namespace fake_page

namespace {

using fake_page::page;

class WebFaceTest : public ::testing::Test {
 protected:
  void SetUp() override { page = {}; }
};

TEST_F(WebFaceTest, PresentsEachCellAsCharacterForegroundAndBackground) {
  WebFace face;
  VirtualScreen& screen = face.Screen();
  screen.SetColour(14, 1, 3);
  screen.WriteItem("Hi");
  screen.MoveCursor(2, 1);
  screen.SetColour(20, 6, std::nullopt);
  screen.WriteItem("o\xb1");  // a letter and a shade
  screen.MoveCursor(25, 80);
  screen.SetColour(9, 2, std::nullopt);
  screen.WriteItem("!");  // into the last cell: the screen scrolls
  screen.MoveCursor(7, 33);
  face.Present();
  ASSERT_EQ(page.calls, (std::vector<std::string>{"scrolled", "present"}));
  EXPECT_EQ(page.scrolled, (std::vector<std::string>{"Hi"}));
  ASSERT_EQ(page.cells.size(), 6000u);
  // Row 1 ("Hi" scrolled off; row 2 became row 1), 80 cells of 3 bytes a row.
  EXPECT_EQ(page.cells[0], 'o');
  EXPECT_EQ(page.cells[1], 20);
  EXPECT_EQ(page.cells[2], 6);
  EXPECT_EQ(page.cells[3], 0xb1);
  EXPECT_EQ(page.cells[6], ' ');
  // Row 24, column 80: the character written into the last cell.
  EXPECT_EQ(page.cells[5757], '!');
  EXPECT_EQ(page.cells[5758], 9);
  EXPECT_EQ(page.cells[5759], 2);
  // Row 25, the row scrolled in, in the colours of the time.
  EXPECT_EQ(page.cells[5760], ' ');
  EXPECT_EQ(page.cells[5997], ' ');
  EXPECT_EQ(page.cells[5998], 9);
  EXPECT_EQ(page.cells[5999], 2);
  EXPECT_EQ(page.cursor_row, 7);
  EXPECT_EQ(page.cursor_column, 33);
  EXPECT_EQ(page.border, 3);
}

TEST_F(WebFaceTest, AWaitPresentsAnnouncesWhatWasShownAndTakesTheKey) {
  WebFace face;
  Console& console = face.GameConsole();
  console.WriteLine("You are in a cellar.");
  console.WriteItem("What now ? ");
  page.keys = {'l', keys::kEnter};
  EXPECT_EQ(face.ReadKey(), 'l');
  EXPECT_EQ(page.calls, (std::vector<std::string>{"present", "announce", "wait"}));
  EXPECT_EQ(page.announced, (std::vector<std::string>{"You are in a cellar.\nWhat now ? "}));
  EXPECT_EQ(page.limits, (std::vector<int>{-1}));  // no limit
  // Nothing new shown: nothing announced; each text is announced once.
  EXPECT_EQ(face.ReadKey(), keys::kEnter);
  EXPECT_EQ(page.calls,
            (std::vector<std::string>{"present", "announce", "wait", "present", "wait"}));
  console.WriteLine("Ok.");
  page.keys = {'x'};
  EXPECT_EQ(face.ReadKeyFor(std::chrono::milliseconds(100)), 'x');
  EXPECT_EQ(page.announced,
            (std::vector<std::string>{"You are in a cellar.\nWhat now ? ", "Ok.\n"}));
}

TEST_F(WebFaceTest, WithNothingShownNothingIsAnnounced) {
  WebFace face;
  face.Screen().WriteItem("drawn on the screen alone");
  page.keys = {'a', 'b'};
  EXPECT_EQ(face.ReadKey(), 'a');
  EXPECT_EQ(face.ReadKeyFor(std::chrono::milliseconds(5)), 'b');
  EXPECT_EQ(page.calls, (std::vector<std::string>{"present", "wait", "present", "wait"}));
}

TEST_F(WebFaceTest, ATimedWaitPassesItsLimitInMillisecondsCutToTheRange) {
  struct Case {
    std::chrono::milliseconds limit;
    int passed;
  };
  const Case cases[] = {
      {std::chrono::milliseconds(250), 250},
      {std::chrono::milliseconds(1), 1},
      {std::chrono::milliseconds(0), 0},
      {std::chrono::milliseconds(-40), 0},
      {std::chrono::milliseconds(INT_MAX), INT_MAX},
      {std::chrono::milliseconds(std::int64_t{INT_MAX} + 1), INT_MAX},
      {std::chrono::hours(24 * 365 * 100), INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit.count());
    page = {};
    WebFace face;
    page.keys = {-1};
    EXPECT_EQ(face.ReadKeyFor(c.limit), std::nullopt);  // no key came in time
    EXPECT_EQ(page.limits, (std::vector<int>{c.passed}));
  }
}

TEST_F(WebFaceTest, APollPresentsAndTakesAWaitingKeyWithoutAnnouncing) {
  WebFace face;
  face.GameConsole().WriteItem("Press a key.");
  page.keys = {keys::kHotUndo, -1, 'k'};
  EXPECT_EQ(face.PollKey(), keys::kHotUndo);
  EXPECT_EQ(face.PollKey(), std::nullopt);
  EXPECT_EQ(page.calls, (std::vector<std::string>{"present", "poll", "present", "poll"}));
  EXPECT_TRUE(page.announced.empty());
  EXPECT_EQ(face.ReadKey(), 'k');  // kept for the next wait
  EXPECT_EQ(page.announced, (std::vector<std::string>{"Press a key."}));
}

// The page's game plays through the same start-up as the terminal's: the
// title is drawn before the page is waited for and is not read out; a failed
// load is noted beside the screen, and the status tells how it ended.
TEST_F(WebFaceTest, PlaysTheTitleWaitsForTheAdventureAndNotesAFailedLoad) {
  testing::TempDirectory directory;
  CommandLine line;
  line.start.command_tail = directory.File("NONE");
  WebFace face;
  page.keys = {' '};
  EXPECT_EQ(PlayAdventure(face, line), 1);
  ASSERT_GE(page.calls.size(), 3u);
  EXPECT_EQ(page.calls[0], "present");
  EXPECT_EQ(page.calls[1], "await");
  EXPECT_EQ(page.notes, "fablemoor: cannot open '" + directory.File("NONE.ADV") +
                            "': No such file or directory\n");
  ASSERT_FALSE(page.announced.empty());
  EXPECT_EQ(page.announced[0].substr(0, 18), "ERROR DURING LOAD!");
  EXPECT_EQ(face.Screen().RowText(17).substr(0, 18), "ERROR DURING LOAD!");
}

// The page hears the dead-end warning's setting as play starts and at each
// switch, for its check box; the warning names the page's Undo button.
TEST_F(WebFaceTest, ThePageHearsTheWarningSettingAndTheWarningNamesTheUndoButton) {
  testing::TempDirectory directory;
  testing::TestAdventure cave;
  cave.Place(1, "in the hall", {"A hall."}).Exit(5, 2).Exit(10, 3);
  cave.Place(2, "outside", {"Outside."});
  cave.Place(3, "in a cave", {"A cave."});
  cave.Finale("2");
  CommandLine line;
  line.start.command_tail = cave.Write(directory.Path(), "CAVE");
  WebFace face;
  page.keys = {' ', keys::kHotWarnings, 'D', keys::kEnter, keys::kHotWarnings, keys::kHotExit, 'Y'};
  EXPECT_EQ(PlayAdventure(face, line), 0);
  EXPECT_EQ(page.warnings, (std::vector<int>{0, 1, 0}));
  std::string announced;
  for (const std::string& text : page.announced) announced += text;
  // One row of the screen, not wrapped.
  EXPECT_NE(
      announced.find(
          "\nWarning: this game can no longer be won; the Undo button undoes that command.\n"),
      std::string::npos)
      << announced;
  EXPECT_NE(announced.find("Dead-end warnings on.\n"), std::string::npos) << announced;
  EXPECT_NE(announced.find("Dead-end warnings off.\n"), std::string::npos) << announced;
}

TEST_F(WebFaceTest, EachRowThatLeftTheScreenReachesThePageOnceOldestFirst) {
  WebFace face;
  VirtualScreen& screen = face.Screen();
  const auto write_rows = [&](const std::string& text, int count) {
    for (int k = 0; k < count; ++k) {
      screen.WriteItem(text);
      screen.NewLine();
    }
  };
  face.Present();
  EXPECT_EQ(page.calls, (std::vector<std::string>{"present"}));  // nothing left the screen
  write_rows("line", 27);  // the screen holds 24 rows above the cursor's
  face.Present();
  EXPECT_EQ(page.scrolled, (std::vector<std::string>{"line", "line", "line"}));
  page = {};
  face.Present();
  EXPECT_EQ(page.calls, (std::vector<std::string>{"present"}));  // nothing new
  // A clear keeps the screen's rows down to the last with text.
  screen.Clear();
  face.Present();
  EXPECT_EQ(page.scrolled.size(), 24u);
  // Once the history is full, every present still sends just the new rows,
  // even where the history repeats itself row for row.
  write_rows("look", 600);
  face.Present();
  // More rows came than the history keeps: all it keeps.
  EXPECT_EQ(page.scrolled.size(), 24u + 500u);
  page = {};
  for (int turn = 0; turn < 30; ++turn) {
    write_rows(turn % 2 ? "look" : "You see a wall.", 2);
    face.Present();
  }
  EXPECT_EQ(page.scrolled.size(), 60u);
  // The 24 rows that were on the screen, then the rows written, in order.
  EXPECT_EQ(page.scrolled[23], "look");
  EXPECT_EQ(page.scrolled[24], "You see a wall.");
  EXPECT_EQ(page.scrolled[26], "look");
  EXPECT_EQ(page.scrolled[28], "You see a wall.");
}

TEST_F(WebFaceTest, ThePageLearnsTheGlyphOfEveryCode) {
  SendGlyphsToPage();
  ASSERT_EQ(page.glyphs.size(), 256u);
  const std::pair<int, std::uint32_t> samples[] = {
      {0, U' '},        {1, U'\u263A'},   {31, U'\u25BC'},  {32, U' '},
      {65, U'A'},       {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'},
      {219, U'\u2588'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& [code, glyph] : samples) {
    SCOPED_TRACE(code);
    EXPECT_EQ(page.glyphs[static_cast<std::size_t>(code)], glyph);
  }
}

}  // namespace
}  // namespace fablemoor
