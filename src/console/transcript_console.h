// A console that shows everything on the console it wraps and also writes it,
// as plain text lines, to a transcript: the same rows with the same 80-column
// wrapping as plain mode, with each typed line echoed where it was typed.
#pragma once

#include <ostream>
#include <sstream>

#include "console/console.h"
#include "console/plain_console.h"

namespace fablemoor {

class TranscriptConsole : public Console {
 public:
  TranscriptConsole(Console& shown, std::ostream& transcript);

  void SetColour(int foreground, std::optional<int> background, std::optional<int> border) override;
  void ClearScreen() override;
  void MoveCursor(int row, int column) override;
  void WriteItem(std::string_view text) override;
  void EndLine() override;
  std::string ReadLine() override;
  std::optional<int> PollKey() override;
  int WaitKey() override;
  void SetLineKind(LineKind kind) override;
  std::optional<int> WaitKeyFor(std::chrono::milliseconds limit) override {
    return shown_.WaitKeyFor(limit);
  }
  bool KeysComeAsLines() const override { return shown_.KeysComeAsLines(); }

 private:
  Console& shown_;
  std::ostream& transcript_;
  // The transcript is written by a plain console; its input is only ever the
  // line just typed, so that it echoes the typing as plain mode does.
  std::istringstream typed_;
  PlainConsole plain_;
};

}  // namespace fablemoor
