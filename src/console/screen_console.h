// The console as a screen of cells and a keyboard: output goes to a
// VirtualScreen, input comes from a Keyboard through the line editor. The
// terminal face and the tests both play through it.
#pragma once

#include "console/console.h"
#include "console/keyboard.h"
#include "console/virtual_screen.h"

namespace fablemoor {

class ScreenConsole : public Console {
 public:
  ScreenConsole(VirtualScreen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}

  void SetColour(int foreground, std::optional<int> background,
                 std::optional<int> border) override;
  void ClearScreen() override { screen_.Clear(); }
  void MoveCursor(int row, int column) override { screen_.MoveCursor(row, column); }
  void WriteItem(std::string_view text) override { screen_.WriteItem(text); }
  void EndLine() override { screen_.NewLine(); }
  std::string ReadLine() override;
  std::optional<int> PollKey() override { return keyboard_.PollKey(); }
  int WaitKey() override { return keyboard_.ReadKey(); }

 private:
  VirtualScreen& screen_;
  Keyboard& keyboard_;
};

}  // namespace fablemoor
