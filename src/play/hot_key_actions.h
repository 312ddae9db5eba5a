// What the hot keys do around the game: undo the last command, start a new
// game, end the program, list the keys. The main flow keeps the game states
// that undo goes back to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/hot_keys.h"
#include "model/game.h"

namespace fablemoor {

// The game states before each command of the current game, latest last.
class UndoHistory {
 public:
  static constexpr std::size_t kLimit = 100;

  // The state at a prompt, before its command is read; `commands_read` is the
  // main flow's count of the commands read so far.
  void Mark(const Game& game, std::uint64_t commands_read);
  // Keeps the marked state once a command has been read since the mark.
  void KeepIfCommandRead(std::uint64_t commands_read);
  // Puts the game back to the state before the last kept command; false when
  // there is none.
  bool Undo(Game& game);
  void Clear();

 private:
  // A ring of kLimit kept states and one more slot, the one after the latest
  // kept, where the marked state is copied: keeping it copies nothing more,
  // and slots are reused as the game goes on, so a turn allocates nothing.
  // The command's words are not kept: at a prompt they are about to be set.
  static constexpr std::size_t kSlots = kLimit + 1;
  std::size_t Slot(std::size_t index) const { return (first_ + index) % kSlots; }

  std::vector<PlayState> slots_;
  std::size_t first_ = 0;  // the oldest kept state
  std::size_t kept_ = 0;
  std::uint64_t marked_at_ = 0;
  bool marked_valid_ = false;
};

// The hint key's line for a game at the turn start, from a search the player
// links in (play itself does not search).
using HintSource = std::function<std::string(const Game&)>;

// Answers a hot key met in `interrupted` and names the stage play goes on
// with: `interrupted` again when the key changed nothing. The hint key shows
// the line of `hints`; it changes neither the game nor the undo history.
Stage AnswerHotKey(Game& game, HotKey key, UndoHistory& history, Stage interrupted,
                   const HintSource* hints = nullptr);

}  // namespace fablemoor
