// A source of keys for the screen console: the real terminal or a test script.
#pragma once

#include <chrono>
#include <optional>

namespace fablemoor {

// Key codes: the characters 0..255 stand for themselves; special keys lie above.
namespace keys {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kDelete = 127;
inline constexpr int kLeft = 0x14b;
// Keys of the player around the game: the line editor's history, the
// scrollback, and the hot keys (Alt and a letter) that act outside the
// game's vocabulary.
inline constexpr int kUp = 0x103;
inline constexpr int kDown = 0x102;
inline constexpr int kPageUp = 0x153;
inline constexpr int kPageDown = 0x152;
inline constexpr int kHotUndo = 0x180;     // Alt-U
inline constexpr int kHotNewGame = 0x181;  // Alt-N
inline constexpr int kHotExit = 0x182;     // Alt-X
inline constexpr int kHotHelp = 0x183;     // Alt-H
inline constexpr int kHotHint = 0x184;     // Alt-T
inline constexpr int kOther = 0x200;       // any key the game ignores
}  // namespace keys

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key comes; throws InputExhausted when none ever will.
  virtual int ReadKey() = 0;
  // A waiting key, or nothing, at once.
  virtual std::optional<int> PollKey() = 0;
  // Shows what the screen holds, then waits at most `limit` for a key. A
  // keyboard that cannot wait answers at once.
  virtual std::optional<int> ReadKeyFor(std::chrono::milliseconds limit) {
    static_cast<void>(limit);
    return PollKey();
  }
};

}  // namespace fablemoor
