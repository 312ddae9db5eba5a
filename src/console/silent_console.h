// A console that shows nothing, for the tools that play an adventure only to
// learn what it does: it hands over at most one prepared line and answers
// every wait for a key at once; the search over a game's states also has it
// answer a death's questions (yes to being resurrected, then no to playing
// again, that game being over).
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace fablemoor {

// Raised by the silent console when the game asks for a line it was not given.
class MoreInputWanted : public std::exception {
 public:
  const char* what() const noexcept override { return "the game waits for input"; }
};

class SilentConsole final : public Console {
 public:
  explicit SilentConsole(bool answers_death = false) : answers_death_(answers_death) {}

  // The next read hands over `line`; the reads after it raise MoreInputWanted.
  // The view must stay valid until it is read.
  void Give(std::string_view line) {
    line_ = line;
    pending_ = true;
    reads_ = 0;
    resurrection_asked_ = false;
  }
  // Every read from now on raises MoreInputWanted.
  void GiveNothing() {
    pending_ = false;
    reads_ = 0;
    resurrection_asked_ = false;
  }
  // The reads since the last Give or GiveNothing.
  int Reads() const { return reads_; }

  void SetColour(int, std::optional<int>, std::optional<int>) override {}
  void ClearScreen() override {}
  void MoveCursor(int, int) override {}
  void WriteItem(std::string_view) override {}
  void EndLine() override {}
  std::string ReadLine() override {
    ++reads_;
    if (pending_) {
      pending_ = false;
      return std::string(line_);
    }
    if (answers_death_ && Kind() == LineKind::kAnswer) {
      resurrection_asked_ = true;
      return "Y";
    }
    if (answers_death_ && resurrection_asked_) return "N";
    throw MoreInputWanted();
  }
  std::optional<int> PollKey() override { return std::nullopt; }
  int WaitKey() override { return ' '; }

 private:
  bool answers_death_;
  std::string_view line_;
  bool pending_ = false;
  bool resurrection_asked_ = false;
  int reads_ = 0;
};

}  // namespace fablemoor
