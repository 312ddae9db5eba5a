/*
 * Keeps earlier game states for undo and answers the hot keys pressed during play. Mark copies the
 * state, and KeepIfCommandRead later turns that copy into an undo step if the command count has
 * moved on. AnswerHotKey takes steps back from the same history and returns the stage at which
 * play continues.
 */
#include "app/hot_key_actions.h"

#include <string>
#include <string_view>

#include "console/console.h"

namespace fablemoor {

void UndoHistory::Mark(const Game& game, std::uint64_t commands_read) {
  marked_ = game.state;
  marked_at_ = commands_read;
  marked_valid_ = true;
}

void UndoHistory::KeepIfCommandRead(std::uint64_t commands_read) {
  // Marked at count 5, a call with 5 keeps nothing and leaves the mark valid; a call with 6 stores
  // it.
  if (!marked_valid_ || commands_read == marked_at_) return;
  // At the limit the oldest step gives way, so the latest ones stay undoable.
  if (states_.size() == kLimit) states_.pop_front();
  states_.push_back(marked_);
  // Without this a second call would store the same state twice.
  marked_valid_ = false;
}

bool UndoHistory::Undo(Game& game) {
  if (states_.empty()) return false;
  game.state = states_.back();
  states_.pop_back();
  // A mark taken before the undo holds the state being left; storing it later would bring that
  // state back.
  marked_valid_ = false;
  return true;
}

void UndoHistory::Clear() {
  states_.clear();
  marked_valid_ = false;
}

namespace {

// A yes-or-no question; an answer that starts with Y or y is yes.
bool Confirm(Console& console, std::string_view question) {
  console.WriteItem(question);
  const std::string answer = console.ReadLine();
  // Leading blanks are skipped, so "  yes" agrees; an empty or blank answer means no.
  const std::size_t start = answer.find_first_not_of(' ');
  return start != std::string::npos && (answer[start] == 'Y' || answer[start] == 'y');
}

void ListHotKeys(Console& console) {
  console.WriteLine("Keys around the game (in plain mode, type the line shown):");
  console.WriteLine("  Alt-U  \\u   undo the last command");
  console.WriteLine("  Alt-N  \\n   start a new game");
  console.WriteLine("  Alt-X  \\x   end the program");
  console.WriteLine("  Alt-H  \\h   this list");
  console.WriteLine("  Up, Down     earlier command lines");
  console.WriteLine("  PgUp, PgDn   text that scrolled away");
}

}  // namespace

Stage AnswerHotKey(Game& game, HotKey key, UndoHistory& history, Stage interrupted) {
  Console& console = game.console;
  switch (key) {
    case HotKey::kUndo:
      if (!history.Undo(game)) {
        console.WriteLine("Nothing to undo.");
        return interrupted;
      }
      console.WriteLine("Undone.");
      // The state was replaced, so play goes to the full display and not back to the interrupted
      // stage.
      return Stage::kFullDisplay;
    case HotKey::kNewGame:
      return Confirm(console, "Start a new game (Y/N) ? ") ? Stage::kNewGame : interrupted;
    case HotKey::kExit:
      return Confirm(console, "End the program (Y/N) ? ") ? Stage::kEnd : interrupted;
    case HotKey::kHelp:
      ListHotKeys(console);
      return interrupted;
  }
  return interrupted;
}

}  // namespace fablemoor
