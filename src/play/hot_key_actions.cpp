#include "play/hot_key_actions.h"

#include <string>
#include <string_view>
#include <type_traits>

#include "console/console.h"

namespace fablemoor {

static_assert(std::is_trivially_copyable_v<PlayState>, "a mark is one plain copy");

void UndoHistory::Mark(const Game& game, std::uint64_t commands_read) {
  const std::size_t slot = Slot(kept_);
  if (slot < slots_.size()) {
    slots_[slot] = game.state;
  } else {
    slots_.push_back(game.state);  // slots are filled in order before any is reused
  }
  marked_at_ = commands_read;
  marked_valid_ = true;
}

void UndoHistory::KeepIfCommandRead(std::uint64_t commands_read) {
  if (!marked_valid_ || commands_read == marked_at_) return;
  if (kept_ == kLimit) {
    first_ = Slot(1);  // the oldest gives way; the marked slot is now the latest
  } else {
    ++kept_;
  }
  marked_valid_ = false;
}

bool UndoHistory::Undo(Game& game) {
  if (kept_ == 0) return false;
  static_cast<PlayState&>(game.state) = slots_[Slot(--kept_)];
  marked_valid_ = false;
  return true;
}

void UndoHistory::Clear() {
  kept_ = 0;
  marked_valid_ = false;
}

namespace {

// A yes-or-no question; an answer that starts with Y or y is yes.
bool Confirm(Console& console, std::string_view question) {
  console.WriteItem(question);
  const std::string answer = console.ReadLine();
  const std::size_t start = answer.find_first_not_of(' ');
  return start != std::string::npos && (answer[start] == 'Y' || answer[start] == 'y');
}

void ListHotKeys(Console& console) {
  console.WriteLine("Keys around the game (in plain mode, type the line shown):");
  console.WriteLine("  Alt-U  \\u   undo the last command");
  console.WriteLine("  Alt-N  \\n   start a new game");
  console.WriteLine("  Alt-X  \\x   end the program");
  console.WriteLine("  Alt-H  \\h   this list");
  console.WriteLine("  Alt-T  \\t   a hint: the next command of a way to win");
  console.WriteLine("  Up, Down     earlier command lines");
  console.WriteLine("  PgUp, PgDn   text that scrolled away");
}

}  // namespace

Stage AnswerHotKey(Game& game, HotKey key, UndoHistory& history, Stage interrupted,
                   const HintSource* hints) {
  Console& console = game.console;
  switch (key) {
    case HotKey::kUndo:
      if (!history.Undo(game)) {
        console.WriteLine("Nothing to undo.");
        return interrupted;
      }
      console.WriteLine("Undone.");
      return Stage::kFullDisplay;
    case HotKey::kNewGame:
      return Confirm(console, "Start a new game (Y/N) ? ") ? Stage::kNewGame : interrupted;
    case HotKey::kExit:
      return Confirm(console, "End the program (Y/N) ? ") ? Stage::kEnd : interrupted;
    case HotKey::kHelp:
      ListHotKeys(console);
      return interrupted;
    case HotKey::kHint:
      console.WriteLine(hints != nullptr && *hints ? (*hints)(game) : "Hint: none in this player.");
      return interrupted;
  }
  return interrupted;
}

}  // namespace fablemoor
