// The hot keys that act around the game instead of being typed into it: Alt
// and a letter on a screen, a line that starts with a backslash in plain mode.
// Which of them a read takes depends on the kind of line it reads.
#pragma once

#include <exception>
#include <optional>
#include <string_view>

#include "console/console.h"

namespace fablemoor {

enum class HotKey { kUndo, kNewGame, kExit, kHelp, kHint, kWarnings };

// Raised by a read that met a hot key its line kind takes; the line typed so
// far is dropped.
class HotKeyPressed : public std::exception {
 public:
  explicit HotKeyPressed(HotKey key) : key_(key) {}
  HotKey Key() const { return key_; }
  const char* what() const noexcept override { return "hot key"; }

 private:
  HotKey key_;
};

// The hot key of a key code (keys::kHotUndo...), or nothing.
std::optional<HotKey> HotKeyOfKey(int key);

// Whether a line of this kind takes the hot key.
bool TakesHotKey(LineKind kind, HotKey key);

// Plain mode's form of the hot keys: "\u", "\n", "\x", "\h", "\t", "\w" (either
// case, blanks after allowed), the backslash being the line's first character. Any
// other line that starts with one backslash asks for the list of hot keys. A
// line "\\..." is not a hot key, nor is a line that starts with a blank: the
// game reads that as it always has.
std::optional<HotKey> HotKeyOfLine(std::string_view line);

// Tells the console the kind of the lines read while it lives, and restores
// the kind before it when it goes.
class LineKindScope {
 public:
  LineKindScope(Console& console, LineKind kind) : console_(console), before_(console.Kind()) {
    console_.SetLineKind(kind);
  }
  ~LineKindScope() { console_.SetLineKind(before_); }
  LineKindScope(const LineKindScope&) = delete;
  LineKindScope& operator=(const LineKindScope&) = delete;

 private:
  Console& console_;
  LineKind before_;
};

}  // namespace fablemoor
