// The console as plain text lines, for pipes, scripts and screen readers: the
// rows the screen would show, in order, with the screen's 80-column wrapping and
// no colours. Cursor moves and clearing print nothing; a wait for a key reads
// one line. Command lines that start with a backslash are the hot keys.
#pragma once

#include <functional>
#include <istream>
#include <ostream>

#include "console/console.h"

namespace fablemoor {

class PlainConsole : public Console {
 public:
  // `echo`: write each line read after the prompt, as the screen would show the
  // typing, so that a transcript of a piped session reads like the screen.
  // `check_output`, when given, is called before each read, once what was
  // written has been flushed; what it raises ends the read (the output that
  // cannot be written ends the game).
  PlainConsole(std::istream& in, std::ostream& out, bool echo,
               std::function<void()> check_output = {})
      : in_(in), out_(out), echo_(echo), check_output_(std::move(check_output)) {}

  void SetColour(int, std::optional<int>, std::optional<int>) override {}
  void ClearScreen() override;
  void MoveCursor(int, int) override {}
  void WriteItem(std::string_view text) override;
  void EndLine() override;
  std::string ReadLine() override;
  std::optional<int> PollKey() override { return std::nullopt; }
  int WaitKey() override;

 private:
  // Writes `text` from the cursor on, wrapping at the last column.
  void WriteRuns(std::string_view text);
  // One line of input as the line editor keeps it: its characters 32..126,
  // the first MaxLineLength of them; the rest of the line is read and dropped
  // as it comes, so that no line, however long, takes more memory. Raises
  // InputExhausted at the end of input and InputFailed when it cannot be read.
  std::string ReadKeptLine();
  // A hot-key line raises HotKeyPressed when this kind of line takes it; a
  // line "\\..." loses its first backslash.
  std::string TakeHotKeyLine(std::string line) const;

  std::istream& in_;
  std::ostream& out_;
  bool echo_;
  std::function<void()> check_output_;
  int column_ = 0;
};

}  // namespace fablemoor
