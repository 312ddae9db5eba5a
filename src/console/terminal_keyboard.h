// The full-screen terminal face: draws a VirtualScreen with ncurses, centred in
// the terminal with the border colour around it, and reads its keys. The
// terminal is restored when this object goes, and on signals.
#pragma once

#include <exception>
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
  // Takes over the terminal (stdin and stdout must be terminals).
  explicit TerminalKeyboard(const VirtualScreen& screen);
  ~TerminalKeyboard() override;
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  // Both bring the terminal up to date with the screen first. ReadKey raises
  // Interrupted for Ctrl-C.
  int ReadKey() override;
  std::optional<int> PollKey() override;

 private:
  class Impl;
  Impl* impl_;
};

}  // namespace fablemoor
