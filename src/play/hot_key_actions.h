// What the hot keys do around the game: undo the last command, start a new
// game, end the program, list the keys, give a hint, switch the dead-end
// warning. The main flow keeps the game states that undo goes back to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/hot_keys.h"
#include "model/game.h"
#include "state/autosave_format.h"

namespace fablemoor {

// The game states before each command of the current game that changed
// something, latest last, each with the command line that followed it.
class UndoHistory {
 public:
  static constexpr std::size_t kLimit = 100;

  // The command's line as the game read it, upper-cased.
  using Step = UndoStep;

  // The state as a command has been read, before it is obeyed; `commands_read`
  // is the main flow's count of the commands read before this one.
  void Mark(const Game& game, std::uint64_t commands_read);
  // Once a command has been read since the mark and its turn is over: keeps
  // the marked state, with the command (the game's InputLine), unless the
  // game state is exactly the marked one, so that a command that changed
  // nothing is no step to undo. `even_if_unchanged` keeps it all the same:
  // the command left the game at a question (the one after a death).
  void KeepIfChanged(const Game& game, std::uint64_t commands_read, bool even_if_unchanged = false);
  // Puts the game back to the state before the last kept command and returns
  // that command's line; nullptr when there is none. The line stays valid
  // until the history next changes.
  const std::string* Undo(Game& game);
  void Clear();

  // The kept steps, oldest first, for the autosave.
  std::size_t Size() const { return kept_; }
  const Step& Kept(std::size_t index) const { return slots_[Slot(index)]; }
  // Adds a step after the newest, the oldest giving way past kLimit: how a
  // resumed game gets its history back.
  void Append(const PlayState& before, std::string_view command);

 private:
  // A ring of kLimit kept states and one more slot, the one after the latest
  // kept, where the marked state is copied: keeping it copies nothing more,
  // and slots are reused as the game goes on, so a turn allocates nothing
  // once the ring is full (a command line fits in the string a slot had).
  static constexpr std::size_t kSlots = kLimit + 1;
  std::size_t Slot(std::size_t index) const { return (first_ + index) % kSlots; }
  Step& MarkSlot();
  void KeepMarkSlot();

  std::vector<Step> slots_;
  std::size_t first_ = 0;  // the oldest kept state
  std::size_t kept_ = 0;
  std::uint64_t marked_at_ = 0;
  bool marked_valid_ = false;
};

// Whether two play states are the same in every value.
bool SamePlayState(const PlayState& a, const PlayState& b);

// The full place display as it looks, without what the display itself changes
// (the point and the visited mark of a place not described before): how the
// place is shown again after an undo or a resumed game. Ends at the turn start.
Stage ShowPlaceAgain(Game& game);

// A question answered by one key, Y or N in either case: the key itself where
// the console has keys, the first character of the line typed in plain mode.
// With `insist`, any other answer asks again; without it, it is a no.
bool AskYesNo(Console& console, std::string_view question, bool insist = false);

// The hint key's line for a game at the turn start, from a search the player
// links in (play itself does not search).
using HintSource = std::function<std::string(const Game&)>;

// What the hot keys reach around the game besides its undo history: the
// hint key's search, and the dead-end warning's setting that its key
// switches; either may be missing, when the player has none.
struct AroundGame {
  const HintSource* hints = nullptr;
  bool* dead_end_warnings = nullptr;
};

// Answers a hot key met in `interrupted` and names the stage play goes on
// with: `interrupted` again when the key changed nothing. The hint key shows
// the line of the hint search; the warning key switches the setting and says
// how it now stands. Neither changes the game or the undo history.
Stage AnswerHotKey(Game& game, HotKey key, UndoHistory& history, Stage interrupted,
                   const AroundGame& around = {});

}  // namespace fablemoor
