#include "console/transcript_console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/hot_keys.h"
#include "console/plain_console.h"
#include "console/screen_console.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

TEST(TranscriptConsole, RecordsWhatIsShownAndTypedAsPlainLines) {
  std::istringstream keys("take lamp\n\n");
  std::ostringstream shown;
  std::ostringstream transcript;
  PlainConsole screen(keys, shown, /*echo=*/false);  // a terminal that echoes for itself
  TranscriptConsole console(screen, transcript);

  console.SetColour(14, 1, 1);
  console.WriteItem("What now ? ");
  EXPECT_EQ(console.ReadLine(), "take lamp");
  console.WriteItem(std::string(75, 'a'));
  console.WriteItem(" here.");  // does not fit behind 75 characters: a new row, as on screen
  console.EndLine();
  console.WriteItem("Hello");
  console.ClearScreen();  // a plain transcript ends the line it is in
  console.MoveCursor(6, 5);
  console.WriteLine("Press space.");
  EXPECT_EQ(console.WaitKey(), ' ');

  EXPECT_EQ(transcript.str(),
            "What now ? take lamp\n" + std::string(75, 'a') + "\n here.\nHello\nPress space.\n");
  // The console shown got everything but the typing, which it echoed itself.
  EXPECT_EQ(shown.str(), "What now ? " + std::string(75, 'a') + "\n here.\nHello\nPress space.\n");
  EXPECT_THROW(console.ReadLine(), InputExhausted);
}

// A hot key typed at the prompt ends the prompt's line in the transcript as it
// does on screen, so what answers the key starts a line of its own.
TEST(TranscriptConsole, AHotKeyAtThePromptEndsThePromptsLine) {
  std::istringstream keys("\\u\n");
  std::ostringstream shown;
  std::ostringstream transcript;
  PlainConsole screen(keys, shown, /*echo=*/false);
  TranscriptConsole console(screen, transcript);
  console.SetLineKind(LineKind::kCommand);
  console.WriteItem("What now ? ");
  EXPECT_THROW(console.ReadLine(), HotKeyPressed);
  console.WriteLine("Undone.");
  EXPECT_EQ(transcript.str(), "What now ? \nUndone.\n");
}

// A file's buffer: what is written reaches the file (`kept`) only when flushed.
class FlushedText : public std::streambuf {
 public:
  std::string kept;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) waiting_.push_back(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    waiting_.append(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    kept += waiting_;
    waiting_.clear();
    return 0;
  }

 private:
  std::string waiting_;
};

// Keys from a script; at each key read it notes what the transcript's file holds.
class NotingKeyboard : public ScreenFace {
 public:
  NotingKeyboard(const FlushedText& file, std::deque<int> keys) : file_(file), keys_(keys) {}
  int ReadKey() override {
    if (keys_.empty()) throw InputExhausted();
    waits_.push_back(file_.kept);
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  std::optional<int> PollKey() override {
    if (keys_.empty()) return std::nullopt;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  std::optional<int> ReadKeyFor(std::chrono::milliseconds limit) override {
    limits_.push_back(limit.count());
    return PollKey();
  }
  std::vector<std::string> waits_;
  std::vector<long long> limits_;

 private:
  const FlushedText& file_;
  std::deque<int> keys_;
};

// Everything but the text goes to the console shown alone; what was shown is
// on file whenever the player is asked for a key.
TEST(TranscriptConsole, PassesColoursCursorKindAndKeysToTheConsoleShown) {
  FlushedText file;
  std::ostream transcript(&file);
  VirtualScreen screen;
  NotingKeyboard keyboard(file, {'o', 'k', keys::kEnter, 'z', 'p', 'w', keys::kHotUndo});
  ScreenConsole shown(screen, keyboard);
  TranscriptConsole console(shown, transcript);
  console.SetColour(14, 1, 3);
  EXPECT_EQ(screen.Foreground(), 14);
  EXPECT_EQ(screen.Background(), 1);
  EXPECT_EQ(screen.Border(), 3);
  console.MoveCursor(6, 5);
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 5);
  console.WriteItem("Ready? ");
  EXPECT_EQ(console.ReadLine(), "ok");
  console.WriteLine("Press a key.");
  EXPECT_EQ(console.WaitKey(), 'z');
  EXPECT_EQ(console.PollKey(), 'p');
  EXPECT_EQ(console.WaitKeyFor(std::chrono::milliseconds(10)), 'w');
  EXPECT_EQ(keyboard.limits_, (std::vector<long long>{10}));
  console.SetLineKind(LineKind::kCommand);
  EXPECT_EQ(console.Kind(), LineKind::kCommand);
  EXPECT_EQ(shown.Kind(), LineKind::kCommand);
  EXPECT_THROW(console.ReadLine(), HotKeyPressed);  // the shown console takes the hot key
  const std::string asked = "Ready? ok\nPress a key.\n";
  EXPECT_EQ(keyboard.waits_,
            (std::vector<std::string>{"Ready? ", "Ready? ", "Ready? ", asked, asked}));
  EXPECT_EQ(screen.RowText(6).substr(0, 12), "    Ready? o");
  transcript.flush();
  EXPECT_EQ(file.kept, "Ready? ok\nPress a key.\n\n");
}

}  // namespace
}  // namespace fablemoor
