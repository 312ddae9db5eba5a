// The console as a screen of cells and a keyboard: output goes to a
// VirtualScreen, input comes from a Keyboard through the line editor, which
// also recalls earlier command lines and reports the hot keys. The terminal
// face, the page and the tests all play through it.
#pragma once

#include <deque>
#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/virtual_screen.h"

namespace fablemoor {

class ScreenConsole : public Console {
 public:
  ScreenConsole(VirtualScreen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}

  void SetColour(int foreground, std::optional<int> background, std::optional<int> border) override;
  void ClearScreen() override { screen_.Clear(); }
  void MoveCursor(int row, int column) override { screen_.MoveCursor(row, column); }
  void WriteItem(std::string_view text) override { screen_.WriteItem(text); }
  void EndLine() override { screen_.NewLine(); }
  std::string ReadLine() override;
  std::optional<int> PollKey() override { return keyboard_.PollKey(); }
  int WaitKey() override { return keyboard_.ReadKey(); }
  std::optional<int> WaitKeyFor(std::chrono::milliseconds limit) override {
    return keyboard_.ReadKeyFor(limit);
  }

  // Command lines recalled by Up and Down: the latest of this run, oldest first.
  static constexpr std::size_t kHistoryLimit = 100;
  const std::deque<std::string>& History() const { return history_; }

 private:
  // Shows `text` in place of the line being edited.
  void ReplaceLine(std::string& line, const std::string& text);
  void Remember(const std::string& line);

  VirtualScreen& screen_;
  Keyboard& keyboard_;
  std::deque<std::string> history_;
};

}  // namespace fablemoor
