/*
 * Checks the console that reads and writes plain streams instead of a screen. Output is compared
 * as the exact text written, because rows still wrap at 80 columns and the console has to keep
 * track of the column itself. Input is filtered, cut to 255 characters and echoed on request, and
 * its end is reported differently from a read error. Hot keys arrive here as typed lines, and the
 * line kind decides whether they are raised or returned as text.
 */
#include "console/plain_console.h"

#include <gtest/gtest.h>

#include <ios>
#include <optional>
#include <sstream>
#include <system_error>

#include "console/hot_keys.h"

namespace fablemoor {
namespace {

TEST(PlainConsole, WrapsAsTheScreenDoesAndKeepsBlanks) {
  std::istringstream in;
  std::ostringstream out;
  PlainConsole console(in, out, true);
  // Colours and cursor moves have no counterpart in a plain stream, so neither call may write
  // anything or change the column.
  console.SetColour(14, 1, 1);
  console.MoveCursor(6, 5);
  // 60 + 30 is more than 80, so the second item moves whole to a new line instead of being split.
  console.WriteItem(std::string(60, 'a'));
  console.WriteItem(std::string(30, 'b'));  // does not fit: starts a new line
  console.EndLine();
  // The 80th character ends the row by itself, and EndLine then adds a second line end.
  console.WriteItem(std::string(80, 'c'));  // a full row, then an empty line
  console.EndLine();
  console.WriteItem("end  ");
  console.EndLine();
  EXPECT_EQ(out.str(), std::string(60, 'a') + "\n" + std::string(30, 'b') + "\n" +
                           std::string(80, 'c') + "\n\nend  \n");
}

TEST(PlainConsole, AnItemThatJustFillsTheRowStaysOnIt) {
  struct Case {
    std::size_t before, item;
    std::string out;
  };
  // 75 + 5 just fits and fills the row, which ends it, while 75 + 6 breaks first. An item of 81
  // characters cannot fit on any row, yet it still breaks first, even at column 0, and is then
  // split after 80.
  const Case cases[] = {
      {75, 5, std::string(75, 'a') + std::string(5, 'b') + "\n"},
      {75, 6, std::string(75, 'a') + "\n" + std::string(6, 'b')},
      {0, 80, std::string(80, 'b') + "\n"},
      {0, 81, "\n" + std::string(80, 'b') + "\nb"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.item));
    std::istringstream in;
    std::ostringstream out;
    PlainConsole console(in, out, true);
    console.WriteItem(std::string(c.before, 'a'));
    console.WriteItem(std::string(c.item, 'b'));
    // EndLine is not called, so each line end in the output comes from wrapping.
    EXPECT_EQ(out.str(), c.out);
  }
}

// A clear writes a line end only when the cursor is past the start of a row. Hello was already
// ended by WriteLine; Bye was not, so the next clear ends it and the one after that adds nothing.
TEST(PlainConsole, AClearEndsOnlyALineBegun) {
  std::istringstream in;
  std::ostringstream out;
  PlainConsole console(in, out, true);
  console.ClearScreen();
  console.WriteLine("Hello");
  console.ClearScreen();
  console.WriteItem("Bye");
  console.ClearScreen();
  console.ClearScreen();
  EXPECT_EQ(out.str(), "Hello\nBye\n");
}

TEST(PlainConsole, ReadsFilteredLinesAndEchoesThem) {
  // Tabs, other control characters and DEL (127) are dropped; the blank and
  // the tilde, the ends of the printable range, are kept.
  std::istringstream in("take lamp\r\n\tx\x01\x7fy ~\x1f\n" + std::string(300, 'z') + "\nlast");
  std::ostringstream out;
  PlainConsole console(in, out, true);
  console.WriteItem("What now ? ");
  EXPECT_EQ(console.ReadLine(), "take lamp");
  EXPECT_EQ(console.ReadLine(), "xy ~");
  // The 45 characters past the limit are thrown away with their line, not left over for the next
  // read.
  EXPECT_EQ(console.ReadLine(), std::string(255, 'z'));
  EXPECT_EQ(console.WaitKey(), ' ');  // a wait for a key takes one line, without echo
  EXPECT_THROW(console.ReadLine(), InputExhausted);
  // The echo wraps like other output: 255 is three rows of 80 and one of 15.
  EXPECT_EQ(out.str(), "What now ? take lamp\nxy ~\n" + std::string(80, 'z') + "\n" +
                           std::string(80, 'z') + "\n" + std::string(80, 'z') + "\n" +
                           std::string(15, 'z') + "\n");
}

TEST(PlainConsole, WithoutEchoTheTerminalShowsTheTyping) {
  std::istringstream in("north\nsouth");  // the last line has no line end
  std::ostringstream out;
  PlainConsole console(in, out, false);
  console.WriteItem("What now ? ");
  EXPECT_EQ(console.ReadLine(), "north");
  console.WriteItem("x");
  EXPECT_EQ(console.ReadLine(), "south");
  EXPECT_THROW(console.ReadLine(), InputExhausted);
  // Neither the typed text nor its line end is written, since the terminal has shown them already.
  EXPECT_EQ(out.str(), "What now ? x");
  // The terminal's line end put the cursor at the row's start.
  std::istringstream more("yes\n");
  std::ostringstream shown;
  PlainConsole again(more, shown, false);
  again.WriteItem(std::string(70, '.'));
  EXPECT_EQ(again.ReadLine(), "yes");
  again.WriteItem(std::string(20, 'c'));
  // After the read the console must count from column 0. Counting on from 70, the 20 characters
  // would not fit and a line end would appear between the two runs.
  EXPECT_EQ(shown.str(), std::string(70, '.') + std::string(20, 'c'));
}

// Input made as it is read: `length` characters `c` and a line end, then
// `rest`; or, with `fail`, a read error where the input would end.
class MadeInput : public std::streambuf {
 public:
  MadeInput(std::size_t length, char c, std::string rest, bool fail)
      : left_(length), c_(c), rest_(std::move(rest)), fail_(fail) {}

 protected:
  // The stream calls this when the current characters are used up. For 50,000,000 characters it
  // fills the chunk 763 times, then hands over the rest once, and after that fails or reports the
  // end.
  int_type underflow() override {
    if (left_ > 0) {
      const std::size_t n = std::min(left_, sizeof chunk_);
      std::fill(chunk_, chunk_ + n, c_);
      left_ -= n;
      setg(chunk_, chunk_, chunk_ + n);
    } else if (!rest_given_) {
      // Set before the rest is handed over, so the next call goes on to the error or the end
      // instead of giving it again.
      rest_given_ = true;
      // The stream reads straight out of rest_, so the string must not change after this.
      setg(rest_.data(), rest_.data(), rest_.data() + rest_.size());
    } else if (fail_) {
      throw std::ios_base::failure("read", std::error_code(EIO, std::generic_category()));
    } else {
      return traits_type::eof();
    }
    // Returns the first new character without moving past it, as underflow must; the stream
    // advances by itself.
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::size_t left_;
  char c_;
  std::string rest_;
  bool rest_given_ = false;
  bool fail_;
  char chunk_[65536];
};

TEST(PlainConsole, ALongLineIsCutAsItComesAndAReadErrorIsNoEndOfInput) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "a read error at the end" : "the end of input");
    // The control character before next is dropped by the filter, so the second line reads as
    // plain text.
    MadeInput made(50'000'000, 'z', "\n\x01next", fail);
    std::istream in(&made);
    std::ostringstream out;
    PlainConsole console(in, out, false);
    EXPECT_EQ(console.ReadLine(), std::string(255, 'z'));
    if (fail) {
      try {
        // The characters of next have arrived when the error comes, but the read must fail rather
        // than return them as a last line without a line end.
        console.ReadLine();
        ADD_FAILURE() << "no failure";
      } catch (const InputFailed& failed) {
        // The text is the system's message for the error code alone, without the word read given
        // to the exception.
        EXPECT_EQ(std::string(failed.what()),
                  std::error_code(EIO, std::generic_category()).message());
      }
    } else {
      EXPECT_EQ(console.ReadLine(), "next");
      EXPECT_THROW(console.ReadLine(), InputExhausted);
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
  // In command and answer lines a leading double backslash loses one, which lets a line that
  // begins with a backslash reach the game. Other lines come back untouched, both backslashes
  // included. \x in an answer is returned as text, because answers take only undo.
  const Case cases[] = {
      {LineKind::kCommand, "\\u", HotKey::kUndo, ""},
      {LineKind::kCommand, "\\U ", HotKey::kUndo, ""},
      {LineKind::kCommand, " \\U ", std::nullopt, " \\U "},  // a blank first: the game's line
      {LineKind::kCommand, "\\n", HotKey::kNewGame, ""},
      {LineKind::kCommand, "\\x", HotKey::kExit, ""},
      {LineKind::kCommand, "\\h", HotKey::kHelp, ""},
      {LineKind::kCommand, "\\what", HotKey::kHelp, ""},
      {LineKind::kCommand, "\\undo", HotKey::kHelp, ""},
      {LineKind::kCommand, "\\xn", HotKey::kHelp, ""},
      {LineKind::kCommand, "\\\\u", std::nullopt, "\\u"},
      {LineKind::kCommand, "  \\\\u", std::nullopt, "  \\\\u"},
      {LineKind::kAnswer, " \\\\x", std::nullopt, " \\\\x"},
      {LineKind::kAnswer, "\\\\x", std::nullopt, "\\x"},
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
      // The echo is written before the hot key is raised, so the output shows the line although
      // ReadLine returns nothing.
      EXPECT_EQ(out.str(), std::string(c.line) + "\n");  // echoed as typed
    } else {
      EXPECT_EQ(console.ReadLine(), c.returned);
    }
  }
}

}  // namespace
}  // namespace fablemoor
