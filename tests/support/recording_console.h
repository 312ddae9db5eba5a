// A console that keeps every line written, blanks at the ends included, and
// ends the input at any read: for handlers that only print.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace fablemoor::testing {

class RecordingConsole : public Console {
 public:
  void SetColour(int, std::optional<int>, std::optional<int>) override {}
  void ClearScreen() override {}
  void MoveCursor(int, int) override {}
  void WriteItem(std::string_view text) override { line_ += text; }
  void EndLine() override {
    lines_.push_back(line_);
    line_.clear();
  }
  std::string ReadLine() override { throw InputExhausted(); }
  std::optional<int> PollKey() override { return std::nullopt; }
  int WaitKey() override { throw InputExhausted(); }
  // The lines ended since the last call.
  std::vector<std::string> TakeLines() {
    std::vector<std::string> lines;
    lines.swap(lines_);
    return lines;
  }

 private:
  std::string line_;
  std::vector<std::string> lines_;
};

}  // namespace fablemoor::testing
