// The full-screen terminal face: draws a VirtualScreen with ncurses, centred in
// the terminal with the border colour around it, and reads its keys. The
// terminal is restored when this object goes, on the signals that end the
// program, and when an exception ends it without being caught.
#pragma once

#include <exception>
#include <memory>
#include <optional>

#include "console/keyboard.h"
#include "console/virtual_screen.h"

namespace fablemoor {

// Ctrl-C at the keyboard: the program ends after the terminal is restored.
class Interrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted"; }
};

class TerminalKeyboard : public Keyboard {
 public:
  // Takes over the terminal (stdin and stdout must be terminals). A terminal
  // that ncurses cannot drive raises Failure(kDeviceNotPresent) after a note on
  // standard error.
  explicit TerminalKeyboard(const VirtualScreen& screen);
  ~TerminalKeyboard() override;
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  // Both bring the terminal up to date with the screen first. Keys pressed
  // while the terminal is too small to show the screen are dropped. Both raise
  // Interrupted for Ctrl-C; ReadKey raises InputExhausted when the keyboard
  // is gone.
  int ReadKey() override;
  std::optional<int> PollKey() override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fablemoor
