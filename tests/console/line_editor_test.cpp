// The line editor's history and hot keys, and plain mode's hot-key lines.
#include <gtest/gtest.h>

#include <sstream>

#include "console/hot_keys.h"
#include "console/plain_console.h"
#include "console/screen_console.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedKeyboard;

// A screen console on a virtual screen with scripted keys. The console is declared last because it
// is built from the screen and the keyboard and uses both, so they must exist before it and
// outlast it.
struct Editor {
  // The line kind is set to kCommand because history is kept for command lines only.
  Editor() : console(screen, keyboard) { console.SetLineKind(LineKind::kCommand); }
  std::string Row() {
    std::string text = screen.RowText(screen.CursorRow());
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  VirtualScreen screen;
  ScriptedKeyboard keyboard;
  ScreenConsole console;
};

TEST(LineEditor, UpAndDownRecallCommandLinesAndKeepTheLineBeingTyped) {
  Editor editor;
  // Type sends the text and an Enter, so each ReadLine finds one complete line. The second TAKE
  // LAMP and the empty line must add nothing to the history.
  for (const char* line : {"GO NORTH", "TAKE LAMP", "TAKE LAMP", ""}) {
    editor.keyboard.Type(line);
    editor.console.ReadLine();
  }
  // Repeats and empty lines are not kept twice.
  EXPECT_EQ(editor.console.History(), (std::deque<std::string>{"GO NORTH", "TAKE LAMP"}));
  // Press sends single keys without an Enter, so LO is still being typed when the recall begins.
  for (char c : std::string("LO")) editor.keyboard.Press(c);
  editor.keyboard.Press(keys::kUp);
  // The Ups show TAKE LAMP, then GO NORTH, which stays at the third press. The Downs go back to
  // TAKE LAMP, then to LO, and OK completes it to LOOK.
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Press(keys::kUp);  // nothing older: stays
  editor.keyboard.Press(keys::kDown);
  editor.keyboard.Press(keys::kDown);  // back to the line being typed
  editor.keyboard.Press(keys::kDown);  // nothing newer: stays
  editor.keyboard.Type("OK");
  EXPECT_EQ(editor.console.ReadLine(), "LOOK");
  // An edited recalled line is a new line; the recalled one stays as it was.
  editor.keyboard.Press(keys::kUp);
  // LOOK is now the newest entry, so two Ups reach TAKE LAMP. Backspace removes its P and the D
  // makes TAKE LAMD.
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Press(keys::kBackspace);
  editor.keyboard.Type("D");
  EXPECT_EQ(editor.console.ReadLine(), "TAKE LAMD");
  EXPECT_EQ(editor.console.History(),
            (std::deque<std::string>{"GO NORTH", "TAKE LAMP", "LOOK", "TAKE LAMD"}));
  // What is on screen follows the line: recall, then Enter, shows the recalled text.
  editor.keyboard.Press(keys::kUp);
  // With four entries, three Ups pass TAKE LAMD and LOOK and stop at TAKE LAMP.
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Press(keys::kEnter);
  editor.console.ReadLine();
  // Enter has moved the cursor to the next row, so the line read is on the row above it.
  EXPECT_EQ(editor.screen.RowText(editor.screen.CursorRow() - 1).substr(0, 9), "TAKE LAMP");
}

TEST(LineEditor, HistoryKeepsTheLatestHundredCommandLinesOnly) {
  Editor editor;
  for (int k = 1; k <= 105; ++k) {
    editor.keyboard.Type("LINE " + std::to_string(k));
    editor.console.ReadLine();
  }
  ASSERT_EQ(editor.console.History().size(), 100u);
  EXPECT_EQ(editor.console.History().front(), "LINE 6");
  // Lines that are not commands (answers) are neither kept nor recalled.
  editor.console.SetLineKind(LineKind::kAnswer);
  editor.keyboard.Press(keys::kUp);
  editor.keyboard.Type("Y");
  EXPECT_EQ(editor.console.ReadLine(), "Y");
  EXPECT_EQ(editor.console.History().back(), "LINE 105");
}

TEST(LineEditor, HotKeysDropTheTypedLineWhereTheirLineKindTakesThem) {
  struct Case {
    LineKind kind;
    int key;
    std::optional<HotKey> raised;
  };
  // Where raised is empty, the line kind does not take the key: it must be ignored and the typing
  // must go on.
  const Case cases[] = {
      {LineKind::kCommand, keys::kHotUndo, HotKey::kUndo},
      {LineKind::kCommand, keys::kHotNewGame, HotKey::kNewGame},
      {LineKind::kCommand, keys::kHotExit, HotKey::kExit},
      {LineKind::kCommand, keys::kHotHelp, HotKey::kHelp},
      {LineKind::kAnswer, keys::kHotUndo, HotKey::kUndo},
      {LineKind::kAnswer, keys::kHotExit, std::nullopt},
      {LineKind::kOther, keys::kHotUndo, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A raised hot key leaves the B and its Enter unread, so each case needs its own keyboard.
    Editor editor;
    editor.console.SetLineKind(c.kind);
    editor.console.WriteItem("What now ? ");
    editor.keyboard.Press('A');
    editor.keyboard.Press(c.key);
    editor.keyboard.Type("B");
    if (c.raised) {
      try {
        editor.console.ReadLine();
        // Reached only if ReadLine returns; without it, a hot key that raised nothing would pass
        // unnoticed.
        ADD_FAILURE() << "no hot key raised";
      } catch (const HotKeyPressed& pressed) {
        EXPECT_EQ(pressed.Key(), *c.raised);
      }
      // The prompt fills 11 columns including its blank, so the twelfth is where the A stood. It
      // must be blank again while the prompt stays.
      EXPECT_EQ(editor.screen.RowText(1).substr(0, 12), "What now ?  ");
      EXPECT_EQ(editor.screen.CursorRow(), 2);  // the line ended, as Enter ends it
    } else {
      EXPECT_EQ(editor.console.ReadLine(), "AB");
    }
  }
}

TEST(PlainConsole, HotKeyLinesOfCommandsAndAnswers) {
  struct Case {
    LineKind kind;
    const char* line;
    std::optional<HotKey> raised;
    const char* returned;
  };
  const Case cases[] = {
      {LineKind::kCommand, "\\u", HotKey::kUndo, ""},
      {LineKind::kCommand, " \\U ", HotKey::kUndo, ""},
      {LineKind::kCommand, "\\n", HotKey::kNewGame, ""},
      {LineKind::kCommand, "\\x", HotKey::kExit, ""},
      {LineKind::kCommand, "\\h", HotKey::kHelp, ""},
      {LineKind::kCommand, "\\what", HotKey::kHelp, ""},
      {LineKind::kCommand, "\\undo", HotKey::kHelp, ""},
      {LineKind::kCommand, "\\xn", HotKey::kHelp, ""},
      {LineKind::kCommand, "\\\\u", std::nullopt, "\\u"},
      {LineKind::kCommand, "  \\\\u", std::nullopt, "  \\u"},
      {LineKind::kAnswer, " \\\\x", std::nullopt, " \\x"},
      {LineKind::kCommand, "go \\u", std::nullopt, "go \\u"},
      {LineKind::kAnswer, "\\u", HotKey::kUndo, ""},
      {LineKind::kAnswer, "\\x", std::nullopt, "\\x"},
      {LineKind::kOther, "\\u", std::nullopt, "\\u"},
      {LineKind::kOther, "\\\\u", std::nullopt, "\\\\u"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::istringstream in(std::string(c.line) + "\n");
    std::ostringstream out;
    PlainConsole console(in, out, true);
    console.SetLineKind(c.kind);
    if (c.raised) {
      try {
        console.ReadLine();
        ADD_FAILURE() << "no hot key raised";
      } catch (const HotKeyPressed& pressed) {
        EXPECT_EQ(pressed.Key(), *c.raised);
      }
      EXPECT_EQ(out.str(), std::string(c.line) + "\n");  // echoed as typed
    } else {
      EXPECT_EQ(console.ReadLine(), c.returned);
    }
  }
}

}  // namespace
}  // namespace fablemoor
