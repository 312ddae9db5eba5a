// The full-screen terminal face: shows a VirtualScreen in the terminal and
// reads its keys. It is the one place that talks to the terminal itself: its
// description, its modes, its size and the signals around it. The screen is
// centred in the border colour, or shown 24 rows at a time in a terminal of
// 24 rows; PgUp and PgDn page through the rows that scrolled away. The
// terminal is restored when the face goes (leaving the last screen's text in
// it), on the signals that end or suspend the program, and when an exception
// ends the program without being caught.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/virtual_screen.h"

namespace fablemoor {

// Ctrl-C while the program waits for a key: it ends after the terminal is
// restored, with exit status 130. At any other moment Ctrl-C ends it at once
// with that status.
class Interrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted"; }
};

// The terminal has gone (hung up, its window closed) while the program was
// waiting for a key: it ends with exit status 1, which it cannot show there.
class TerminalGone : public std::exception {
 public:
  const char* what() const noexcept override { return "the terminal has gone"; }
};

class TerminalFace : public Keyboard {
 public:
  // Why the terminal on standard output cannot show the screen (no TERM, a
  // type the terminal database does not know, no cursor addressing), as a
  // one-line note; nothing when it can.
  static std::optional<std::string> WhyNotUsable();

  // Takes over the terminal (stdin and stdout must be terminals that
  // WhyNotUsable accepted). `colour`: colours may be sent.
  TerminalFace(const VirtualScreen& screen, bool colour);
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

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fablemoor
