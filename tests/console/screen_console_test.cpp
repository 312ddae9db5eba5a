// The screen console's line editor: editing, the history of command lines
// and the hot keys.
#include "console/screen_console.h"

#include <gtest/gtest.h>

#include <optional>

#include "console/hot_keys.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedKeyboard;

// Holds a console with the two things it works on; they stand before it because members are built
// in declaration order and the console is constructed from both. It starts on command lines, since
// other kinds get no history and fewer hot keys.
struct Editor {
  Editor() : console(screen, keyboard) { console.SetLineKind(LineKind::kCommand); }
  std::string Row() {
    std::string text = screen.RowText(screen.CursorRow());
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  VirtualScreen screen;
  ScriptedKeyboard keyboard;
  ScreenConsole console;
};

// What the keys leave on the line and on the screen behind the prompt.
TEST(ScreenConsoleLineEditor, EditsTheLineWithBackspaceLeftAndEsc) {
  // `line` is what ReadLine returns, blanks included; `row` is the screen's row with its trailing
  // blanks cut. So " !~ " comes back whole, while the row ends at the tilde.
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string line, row;
  };
  const Case cases[] = {
      {"Backspace removes the last character",
       {'a', 'b', 'c', keys::kBackspace},
       "ab",
       "What now ? ab"},
      {"and Left too", {'a', 'b', 'c', keys::kLeft, keys::kLeft}, "a", "What now ? a"},
      {"neither passes the line's start",
       {'a', keys::kBackspace, keys::kBackspace, keys::kLeft, 'b'},
       "b",
       "What now ? b"},
      {"Esc after several characters removes them all",
       {'l', 'o', 'o', 'k', keys::kEscape, 'x'},
       "x",
       "What now ? x"},
      {"Esc on an empty line does nothing", {keys::kEscape, 'n'}, "n", "What now ? n"},
      {"the printable characters from blank to tilde",
       {' ', '!', '~', ' '},
       " !~ ",
       "What now ?  !~"},
      {"other keys are ignored",
       {'a', 31, keys::kDelete, 128, 200, 255, keys::kOther, keys::kPageUp, keys::kDown, 'b'},
       "ab",
       "What now ? ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor;
    editor.console.WriteItem("What now ? ");
    // The keys are queued before ReadLine runs, so the Enter that ends the line has to be queued
    // last.
    for (int key : c.keys) editor.keyboard.Press(key);
    editor.keyboard.Press(keys::kEnter);
    EXPECT_EQ(editor.console.ReadLine(), c.line);
    std::string row = editor.screen.RowText(1);
    // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the erase empties the text
    // instead of failing.
    EXPECT_EQ(row.erase(row.find_last_not_of(' ') + 1), c.row);
    EXPECT_EQ(editor.screen.CursorRow(), 2);
  }
}

TEST(ScreenConsoleLineEditor, KeepsTheFirst255Characters) {
  Editor editor;
  // With 254 characters in, 'b' is the 255th and fills the line, so 'c' and 'd' are dropped.
  // Backspace then removes 'b', not a hidden 'd', and 'e' takes the freed place.
  for (int k = 0; k < 254; ++k) editor.keyboard.Press('a');
  for (int key : std::initializer_list<int>{'b', 'c', 'd', keys::kBackspace, 'e', keys::kEnter})
    editor.keyboard.Press(key);
  EXPECT_EQ(editor.console.ReadLine(), std::string(254, 'a') + "e");
}

TEST(ScreenConsoleLineEditor, UpAndDownRecallCommandLinesAndKeepTheLineBeingTyped) {
  Editor editor;
  for (const char* line : {"GO NORTH", "TAKE LAMP", "TAKE LAMP", ""}) {
    editor.keyboard.Type(line);
    editor.console.ReadLine();
  }
  // Repeats and empty lines are not kept twice.
  EXPECT_EQ(editor.console.History(), (std::deque<std::string>{"GO NORTH", "TAKE LAMP"}));
  // Pressed one by one, because Type also ends the line with Enter. The Ups show TAKE LAMP, then
  // GO NORTH, and stay there; the Downs go back over TAKE LAMP to the unfinished LO, which OK
  // completes to LOOK.
  for (char c : std::string("LO")) editor.keyboard.Press(c);
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Press(keys::kUp);  // nothing older: stays
  editor.keyboard.Press(keys::kDown);
  editor.keyboard.Press(keys::kDown);  // back to the line being typed
  editor.keyboard.Press(keys::kDown);  // nothing newer: stays
  editor.keyboard.Type("OK");
  EXPECT_EQ(editor.console.ReadLine(), "LOOK");
  // An edited recalled line is a new line; the recalled one stays as it was.
  editor.keyboard.Press(keys::kUp);
  // The history now ends in TAKE LAMP, LOOK, so the second Up reaches TAKE LAMP; Backspace and D
  // make it TAKE LAMD.
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Press(keys::kBackspace);
  editor.keyboard.Type("D");
  EXPECT_EQ(editor.console.ReadLine(), "TAKE LAMD");
  EXPECT_EQ(editor.console.History(),
            (std::deque<std::string>{"GO NORTH", "TAKE LAMP", "LOOK", "TAKE LAMD"}));
  // What is on screen follows the line: recall, then Enter, shows the recalled text.
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Press(keys::kUp);
  // The third Up passes TAKE LAMD and LOOK and stops at TAKE LAMP. Enter then moves the cursor
  // down a row, hence the look at the row above it.
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Press(keys::kEnter);
  editor.console.ReadLine();
  EXPECT_EQ(editor.screen.RowText(editor.screen.CursorRow() - 1).substr(0, 9), "TAKE LAMP");
}

TEST(ScreenConsoleLineEditor, ARecalledLineIsShownInPlaceOfTheTypedOne) {
  Editor editor;
  editor.keyboard.Type("GO NORTH");
  editor.keyboard.Type("TAKE LAMP");
  editor.keyboard.Type("GO NORTH");  // a repeat of an older line is kept again
  editor.console.ReadLine();
  editor.console.ReadLine();
  editor.console.ReadLine();
  EXPECT_EQ(editor.console.History(),
            (std::deque<std::string>{"GO NORTH", "TAKE LAMP", "GO NORTH"}));
  editor.console.WriteItem("What now ? ");
  for (int key : std::initializer_list<int>{'E', 'X', 'A', 'M', 'I', 'N', 'E', ' ', 'X', keys::kUp,
                                            keys::kUp})
    editor.keyboard.Press(key);
  editor.keyboard.Press(keys::kEnter);
  EXPECT_EQ(editor.console.ReadLine(), "TAKE LAMP");
  // The three earlier lines took rows 1 to 3, so the prompt is on row 4. Its 11 characters and the
  // 9 recalled ones fill 20 columns, and column 21 must be blank.
  EXPECT_EQ(editor.screen.RowText(4).substr(0, 21), "What now ? TAKE LAMP ");
  // Without lines kept, Up and Down leave the line as it is.
  Editor fresh;
  for (int key : std::initializer_list<int>{'a', keys::kUp, keys::kDown, 'b', keys::kEnter})
    fresh.keyboard.Press(key);
  EXPECT_EQ(fresh.console.ReadLine(), "ab");
}

TEST(ScreenConsoleLineEditor, HistoryKeepsTheLatestHundredCommandLinesOnly) {
  Editor editor;
  for (int k = 1; k <= 105; ++k) {
    editor.keyboard.Type("LINE " + std::to_string(k));
    editor.console.ReadLine();
  }
  ASSERT_EQ(editor.console.History().size(), 100u);
  // Of 105 lines the oldest five are dropped, so the sixth is now in front.
  EXPECT_EQ(editor.console.History().front(), "LINE 6");
  // Lines that are not commands (answers) are neither kept nor recalled.
  editor.console.SetLineKind(LineKind::kAnswer);
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Type("Y");
  EXPECT_EQ(editor.console.ReadLine(), "Y");
  EXPECT_EQ(editor.console.History().back(), "LINE 105");
}

TEST(ScreenConsoleLineEditor, HotKeysDropTheTypedLineWhereTheirLineKindTakesThem) {
  struct Case {
    LineKind kind;
    int key;
    // Empty where the kind ignores the key: a command line takes all four, an answer only undo,
    // and other lines none.
    std::optional<HotKey> raised;
  };
  const Case cases[] = {
      {LineKind::kCommand, keys::kHotUndo, HotKey::kUndo},
      {LineKind::kCommand, keys::kHotNewGame, HotKey::kNewGame},
      {LineKind::kCommand, keys::kHotExit, HotKey::kExit},
      {LineKind::kCommand, keys::kHotHelp, HotKey::kHelp},
      {LineKind::kAnswer, keys::kHotUndo, HotKey::kUndo},
      {LineKind::kAnswer, keys::kHotExit, std::nullopt},
      {LineKind::kAnswer, keys::kHotNewGame, std::nullopt},
      {LineKind::kAnswer, keys::kHotHelp, std::nullopt},
      {LineKind::kOther, keys::kHotUndo, std::nullopt},
      {LineKind::kOther, keys::kHotNewGame, std::nullopt},
      {LineKind::kOther, keys::kHotExit, std::nullopt},
      {LineKind::kOther, keys::kHotHelp, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Editor editor;
    editor.console.SetLineKind(c.kind);
    editor.console.WriteItem("What now ? ");
    editor.keyboard.Press('A');
    editor.keyboard.Press('C');
    editor.keyboard.Press(c.key);
    // Type's Enter lets ReadLine return where the hot key is ignored, and the B shows that the
    // line went on undisturbed. Where the key is raised, ReadLine throws before it gets to these
    // keys.
    editor.keyboard.Type("B");
    if (c.raised) {
      try {
        editor.console.ReadLine();
        ADD_FAILURE() << "no hot key raised";
      } catch (const HotKeyPressed& pressed) {
        EXPECT_EQ(pressed.Key(), *c.raised);
      }
      // Column 11 is the prompt's own blank; column 12 held the typed A and must be blank again.
      EXPECT_EQ(editor.screen.RowText(1).substr(0, 12), "What now ?  ");
      EXPECT_EQ(editor.screen.CursorRow(), 2);  // the line ended, as Enter ends it
    } else {
      EXPECT_EQ(editor.console.ReadLine(), "ACB");
    }
  }
}

}  // namespace
}  // namespace fablemoor
