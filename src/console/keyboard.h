// A source of keys for the screen console: the real terminal or a test script.
#pragma once

#include <optional>

namespace fablemoor {

// Key codes: the characters 0..255 stand for themselves; special keys lie above.
namespace keys {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kDelete = 127;
inline constexpr int kLeft = 0x14b;
inline constexpr int kOther = 0x200;  // any key the game ignores
}  // namespace keys

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key comes; throws InputExhausted when none ever will.
  virtual int ReadKey() = 0;
  // A waiting key, or nothing, at once.
  virtual std::optional<int> PollKey() = 0;
};

}  // namespace fablemoor
