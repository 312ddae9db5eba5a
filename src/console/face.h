// A face of the player: where the game's console is shown and where its keys
// come from (the terminal, the page, plain lines, a test's script). The face
// presents the screen, reads the keys, holds the notes meant for standard
// error, and puts the terminal back as it was when it goes. Start-up
// (app/start_up.h) plays every face the same way.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "console/console.h"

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
inline constexpr int kHotUndo = 0x180;      // Alt-U
inline constexpr int kHotNewGame = 0x181;   // Alt-N
inline constexpr int kHotExit = 0x182;      // Alt-X
inline constexpr int kHotHelp = 0x183;      // Alt-H
inline constexpr int kHotHint = 0x184;      // Alt-T
inline constexpr int kHotWarnings = 0x185;  // Alt-W
inline constexpr int kOther = 0x200;        // any key the game ignores
}  // namespace keys

class Face {
 public:
  virtual ~Face() = default;

  // The console the game plays on through this face.
  virtual Console& GameConsole() = 0;

  // The keys, for a console of cells. Blocks until a key comes; throws
  // InputExhausted when none ever will.
  virtual int ReadKey() = 0;
  // A waiting key, or nothing, at once.
  virtual std::optional<int> PollKey() = 0;
  // Shows what the screen holds, then waits at most `limit` for a key. A
  // face that cannot wait answers at once.
  virtual std::optional<int> ReadKeyFor(std::chrono::milliseconds limit) {
    static_cast<void>(limit);
    return PollKey();
  }
  // Shows what the screen holds now, without waiting.
  virtual void Present() {}

  // Whether the title screen is shown while the adventure loads, and how long
  // it stays at least, from when it appears, unless a key is pressed.
  virtual bool ShowsTitle() const { return true; }
  virtual std::chrono::milliseconds TitleHold() const { return std::chrono::milliseconds(0); }
  // Waits, with the title shown, until the adventure's file is there to load
  // (the page writes it then).
  virtual void AwaitAdventure() {}

  // A note for the player outside the game, one or more whole lines: to
  // standard error at once, unless the face keeps it until the terminal is
  // restored or shows it elsewhere.
  virtual void Note(const std::string& text);
  // How a line shown here names the way to undo the last command: the hot
  // key on a face of keys; the plain line and the page's button say so.
  virtual std::string UndoKeyName() const { return "Alt-U"; }
  // Hears the dead-end warning's setting as play starts and each time its
  // hot key switches it (the page shows it beside the game).
  virtual void DeadEndWarningsSet(bool on) { static_cast<void>(on); }

  // Sends on what the game wrote, and raises OutputFailed when the face's
  // output cannot be written any more: the game cannot go on unseen.
  virtual void CheckOutput() {}
};

}  // namespace fablemoor
