#include "console/screen_console.h"

namespace fablemoor {

void ScreenConsole::SetColour(int foreground, std::optional<int> background,
                              std::optional<int> border) {
  screen_.SetColour(foreground, background, border);
}

std::string ScreenConsole::ReadLine() {
  std::string line;
  for (;;) {
    const int key = keyboard_.ReadKey();
    if (key == keys::kEnter) {
      screen_.NewLine();
      return line;
    }
    if (key == keys::kBackspace || key == keys::kLeft) {
      if (!line.empty()) {
        line.pop_back();
        screen_.EraseBack();
      }
    } else if (key == keys::kEscape) {
      for (; !line.empty(); line.pop_back()) screen_.EraseBack();
    } else if (key >= 32 && key <= 126 && line.size() < MaxLineLength) {
      line.push_back(static_cast<char>(key));
      screen_.PutCharacter(static_cast<char>(key));
    }
  }
}

}  // namespace fablemoor
