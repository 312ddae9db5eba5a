/*
 * Answers the keys that act around the game, and keeps the history that undo draws on. A turn is
 * bracketed by Mark, which copies the play state, and KeepIfChanged, which turns that copy into an
 * undo step once a command has been read. The mark lives in the slot just past the kept steps, so
 * keeping it needs no second copy. Answers to keys are given as the stage to enter next, usually
 * the interrupted one.
 */
#include "play/hot_key_actions.h"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/console.h"
#include "display/place_display.h"

namespace fablemoor {

static_assert(std::is_trivially_copyable_v<PlayState>, "a mark is one plain copy");
// SamePlayState compares raw bytes, so padding or a floating-point member could make equal states
// differ. Adding either to PlayState stops the build here.
static_assert(std::has_unique_object_representations_v<PlayState>,
              "equal play states have equal bytes");

bool SamePlayState(const PlayState& a, const PlayState& b) {
  return std::memcmp(&a, &b, sizeof(PlayState)) == 0;
}

UndoHistory::Step& UndoHistory::MarkSlot() {
  const std::size_t slot = Slot(kept_);
  if (slot >= slots_.size()) slots_.resize(slot + 1);  // filled in order before any is reused
  return slots_[slot];
}

// Slot counts from the oldest step. When kLimit steps are kept, moving first_ on by one turns the
// marked position kLimit into kLimit - 1, the latest, and kept_ stays as it is.
void UndoHistory::KeepMarkSlot() {
  if (kept_ == kLimit) {
    first_ = Slot(1);  // the oldest gives way; the marked slot is now the latest
  } else {
    ++kept_;
  }
}

void UndoHistory::Mark(const Game& game, std::uint64_t commands_read) {
  MarkSlot().before = game.state;
  marked_at_ = commands_read;
  marked_valid_ = true;
}

void UndoHistory::KeepIfChanged(const Game& game, std::uint64_t commands_read,
                                bool even_if_unchanged) {
  // With a mark made at 5 commands, a call at 5 leaves it standing, and a call at 6 uses it up
  // whether or not a step is kept.
  if (!marked_valid_ || commands_read == marked_at_) return;
  marked_valid_ = false;
  Step& step = MarkSlot();
  if (!even_if_unchanged && SamePlayState(step.before, game.state)) return;
  // The command is taken from the input line as it stands now, so this must run before another
  // line is read.
  step.command = game.state.InputLine;
  KeepMarkSlot();
}

const std::string* UndoHistory::Undo(Game& game) {
  if (kept_ == 0) return nullptr;
  // Lowering kept_ makes this slot the next mark slot. Mark overwrites only its state, so the
  // returned command stays readable until another step is kept.
  const Step& step = slots_[Slot(--kept_)];
  static_cast<PlayState&>(game.state) = step.before;
  // The mark slot has moved with kept_, so an earlier mark would now be looked for in the wrong
  // slot.
  marked_valid_ = false;
  return &step.command;
}

void UndoHistory::Clear() {
  kept_ = 0;
  marked_valid_ = false;
}

void UndoHistory::Append(const PlayState& before, std::string_view command) {
  // The step is written over the mark slot, which destroys any mark waiting there.
  marked_valid_ = false;
  Step& step = MarkSlot();
  step.before = before;
  step.command.assign(command);
  KeepMarkSlot();
}

// Runs the usual display, then puts the play state back, so that showing the place after an undo
// leaves exactly the restored state. The stage ListingStage returns is ignored.
Stage ShowPlaceAgain(Game& game) {
  const PlayState kept = game.state;
  game.console.SetColour(game.state.TextColour);
  const PlaceView view = VisitPlace(game);
  PrintPlace(game.adventure, game.console, view);
  if (!view.dark) ListingStage(game);
  static_cast<PlayState&>(game.state) = kept;
  return Stage::kTurnStart;
}

bool AskYesNo(Console& console, std::string_view question, bool insist) {
  for (;;) {
    console.WriteItem(question);
    char answer = 0;
    if (console.KeysComeAsLines()) {
      const std::string line = console.ReadLine();
      // Only the first character counts: "yes" is a yes, while " y" is neither answer.
      if (!line.empty()) answer = line[0];
    } else {
      const int key = console.WaitKey();
      // Space, control keys and codes beyond '~' are not echoed and leave the answer at 0, which
      // means no unless `insist` asks again.
      if (key > ' ' && key <= '~') {
        answer = static_cast<char>(key);
        console.WriteItem(std::string(1, answer));
      }
      console.EndLine();
    }
    if (answer == 'Y' || answer == 'y') return true;
    if (answer == 'N' || answer == 'n' || !insist) return false;
  }
}

namespace {

void ListHotKeys(Console& console) {
  console.WriteLine("Keys around the game (in plain mode, type the line shown):");
  console.WriteLine("  Alt-U  \\u   undo the last command");
  console.WriteLine("  Alt-N  \\n   start a new game");
  console.WriteLine("  Alt-X  \\x   end the program");
  console.WriteLine("  Alt-H  \\h   this list");
  console.WriteLine("  Alt-T  \\t   a hint: the next command of a way to win");
  console.WriteLine("  Alt-W  \\w   dead-end warnings on or off");
  console.WriteLine("  Up, Down     earlier command lines");
  console.WriteLine("  PgUp, PgDn   text that scrolled away");
}

}  // namespace

// Starting anew or ending is only named as the next stage; the game and the history are left
// untouched here. Undo leads to the turn start whatever stage was interrupted.
Stage AnswerHotKey(Game& game, HotKey key, UndoHistory& history, Stage interrupted,
                   const AroundGame& around) {
  Console& console = game.console;
  switch (key) {
    case HotKey::kUndo: {
      const std::string* command = history.Undo(game);
      if (!command) {
        console.WriteLine("Nothing to undo.");
        return interrupted;
      }
      console.WriteLine("Undone: " + *command + ".");
      return ShowPlaceAgain(game);
    }
    case HotKey::kNewGame:
      return AskYesNo(console, "Start a new game (Y/N) ? ") ? Stage::kNewGame : interrupted;
    case HotKey::kExit:
      return AskYesNo(console, "End the program (Y/N) ? ") ? Stage::kEnd : interrupted;
    case HotKey::kHelp:
      ListHotKeys(console);
      return interrupted;
    case HotKey::kHint:
      // Both a null pointer and an empty function mean that no hints are available.
      console.WriteLine(around.hints != nullptr && *around.hints ? (*around.hints)(game)
                                                                 : "Hint: none in this player.");
      return interrupted;
    case HotKey::kWarnings:
      if (around.dead_end_warnings == nullptr) {
        console.WriteLine("Dead-end warnings: none in this player.");
        return interrupted;
      }
      *around.dead_end_warnings = !*around.dead_end_warnings;
      console.WriteLine(*around.dead_end_warnings ? "Dead-end warnings on."
                                                  : "Dead-end warnings off.");
      return interrupted;
  }
  return interrupted;
}

}  // namespace fablemoor
