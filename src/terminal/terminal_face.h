// The full-screen terminal face: shows a VirtualScreen in the terminal and
// reads its keys. It is the one place that talks to the terminal itself: its
// description, its modes, its size and the signals around it. The screen is
// centred in the border colour, or shown 24 rows at a time in a terminal of
// 24 rows; PgUp and PgDn page through the rows that scrolled away. The
// terminal is restored when the face goes (leaving the last screen's text in
// it), on the signals that end or suspend the program, and when an exception
// ends the program without being caught. Notes for standard error wait
// until the terminal is restored.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/face.h"
#include "console/screen_console.h"

namespace fablemoor {

class TerminalFace : public ScreenFace {
 public:
  // Why the terminal on standard output cannot show the screen (no TERM, a
  // type the terminal database does not know, no cursor addressing), as a
  // one-line note; nothing when it can.
  static std::optional<std::string> WhyNotUsable();

  // Takes over the terminal (stdin and stdout must be terminals that
  // WhyNotUsable accepted) to show the face's screen. `colour`: colours may
  // be sent.
  explicit TerminalFace(bool colour);
  // Restores the terminal, then writes the notes that waited.
  ~TerminalFace() override;
  TerminalFace(const TerminalFace&) = delete;
  TerminalFace& operator=(const TerminalFace&) = delete;

  // Each brings the terminal up to date with the screen before it waits, and
  // only then: keys already waiting are returned without drawing. Keys typed
  // while the terminal is too small wait until it is large enough. They raise
  // Interrupted for Ctrl-C and TerminalGone when the terminal has gone.
  int ReadKey() override;
  std::optional<int> PollKey() override;
  std::optional<int> ReadKeyFor(std::chrono::milliseconds limit) override;
  void Present() override;

  // Loading takes a moment only: the title stays that long, or until a key.
  std::chrono::milliseconds TitleHold() const override { return std::chrono::seconds(1); }
  void Note(const std::string& text) override { notes_ += text; }

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  std::string notes_;
};

}  // namespace fablemoor
