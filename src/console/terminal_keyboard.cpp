// Temporary stand-in until the ncurses face is written.
#include "console/terminal_keyboard.h"

#include <curses.h>

#include <stdexcept>

namespace fablemoor {

class TerminalKeyboard::Impl {};

TerminalKeyboard::TerminalKeyboard(const VirtualScreen&) : impl_(nullptr) {
  throw std::runtime_error("the full-screen terminal is not available yet; use --plain");
}
TerminalKeyboard::~TerminalKeyboard() = default;
int TerminalKeyboard::ReadKey() { return getch(); }
std::optional<int> TerminalKeyboard::PollKey() { return std::nullopt; }

}  // namespace fablemoor
