// Runs the whole program on a virtual 80x25 screen with a scripted queue of
// keys; the run ends when the script runs out.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/face.h"
#include "console/screen_console.h"
#include "console/virtual_screen.h"
#include "model/adventure_model.h"
#include "test_adventure.h"

namespace fablemoor::testing {

// A face of a screen of cells whose keys come from a script. Its keys may
// also be read by a console of another screen.
class ScriptedKeyboard : public ScreenFace {
 public:
  void Type(const std::string& line);  // the characters, then Enter
  void Press(int key) { keys_.push_back(key); }
  int ReadKey() override;
  std::optional<int> PollKey() override;
  std::size_t Pending() const { return keys_.size(); }
  bool ShowsTitle() const override { return shows_title_; }
  void ShowTitle(bool shown) { shows_title_ = shown; }
  // The notes the face was given, in order.
  void Note(const std::string& text) override { notes_ += text; }
  const std::string& Notes() const { return notes_; }

 private:
  std::deque<int> keys_;
  bool shows_title_ = true;
  std::string notes_;
};

struct RunOptions {
  std::uint32_t seed = 1;
  bool title = true;
  std::uint8_t key = 250;
  bool warn_dead_ends = false;  // as --warn-dead-ends
};

class ScriptedRun {
 public:
  // Writes the adventure into a fresh directory; each line is typed and ended with Enter.
  ScriptedRun(const TestAdventure& adventure, const std::vector<std::string>& lines,
              RunOptions options = {});
  // Plays a database already on disk (NAME without ".ADV").
  ScriptedRun(std::string name, const std::vector<std::string>& lines, RunOptions options = {});

  ScriptedKeyboard& Keys() { return keyboard_; }
  // Plays until the program ends or the script runs out; returns the exit status.
  int UntilScriptEnds();

  const VirtualScreen& Screen() const { return keyboard_.Screen(); }
  // Every row shown so far: those scrolled off, then the screen, blanks at the
  // ends of rows removed, trailing empty rows dropped.
  std::vector<std::string> Transcript() const;
  // The transcript as one text, for failure messages.
  std::string TranscriptText() const;
  // Index of the first transcript row equal to `row` at or after `from`, or -1.
  int FindLine(const std::string& row, int from = 0) const;
  // The final game state, after UntilScriptEnds. A run that never reached play
  // (a load failure, an empty place 1) has none: asking for it throws a
  // std::logic_error whose text shows the transcript, which fails the test.
  const GameState& State() const;
  const std::string& Directory() const { return directory_.Path(); }
  const std::string& Name() const { return name_; }

 private:
  TempDirectory directory_;
  std::string name_;
  RunOptions options_;
  ScriptedKeyboard keyboard_;
  std::optional<GameState> state_;
};

}  // namespace fablemoor::testing
