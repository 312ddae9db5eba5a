// The console as a screen of cells and a face's keys: output goes to a
// VirtualScreen, input comes from a Face through the line editor, which also
// recalls earlier command lines and reports the hot keys. The terminal face,
// the page and the tests all play through it, as a ScreenFace.
#pragma once

#include <deque>
#include <string>

#include "console/console.h"
#include "console/face.h"
#include "console/virtual_screen.h"

namespace fablemoor {

class ScreenConsole : public Console {
 public:
  ScreenConsole(VirtualScreen& screen, Face& keys) : screen_(screen), keys_(keys) {}

  void SetColour(int foreground, std::optional<int> background, std::optional<int> border) override;
  void ClearScreen() override { screen_.Clear(); }
  void MoveCursor(int row, int column) override { screen_.MoveCursor(row, column); }
  void WriteItem(std::string_view text) override { screen_.WriteItem(text); }
  void EndLine() override { screen_.NewLine(); }
  std::string ReadLine() override;
  std::optional<int> PollKey() override { return keys_.PollKey(); }
  int WaitKey() override { return keys_.ReadKey(); }
  std::optional<int> WaitKeyFor(std::chrono::milliseconds limit) override {
    return keys_.ReadKeyFor(limit);
  }

  // Command lines recalled by Up and Down: the latest of this run, oldest first.
  static constexpr std::size_t kHistoryLimit = 100;
  const std::deque<std::string>& History() const { return history_; }

 private:
  // Shows `text` in place of the line being edited.
  void ReplaceLine(std::string& line, const std::string& text);
  void Remember(const std::string& line);

  VirtualScreen& screen_;
  Face& keys_;
  std::deque<std::string> history_;
};

// A face that shows a screen of cells: the game plays on a ScreenConsole of
// the face's own screen, reading the face's keys.
class ScreenFace : public Face {
 public:
  ScreenFace() = default;
  ScreenFace(const ScreenFace&) = delete;
  ScreenFace& operator=(const ScreenFace&) = delete;

  Console& GameConsole() override { return console_; }
  VirtualScreen& Screen() { return screen_; }
  const VirtualScreen& Screen() const { return screen_; }

 private:
  VirtualScreen screen_;
  ScreenConsole console_{screen_, *this};
};

}  // namespace fablemoor
