/*
 * Plays an adventure through RunAdventure with a queue of key codes for the keyboard and a screen
 * whose rows become the transcript. The constructors queue the typed lines, UntilScriptEnds plays
 * them, and its finish callback stores the game state. Call it before State, which throws while
 * nothing is stored.
 */
#include "scripted_run.h"

#include <stdexcept>

#include "app/start_up.h"
#include "console/screen_console.h"

namespace fablemoor::testing {

void ScriptedKeyboard::Type(const std::string& line) {
  // The cast keeps bytes above 127 positive where char is signed.
  for (char c : line) keys_.push_back(static_cast<unsigned char>(c));
  keys_.push_back(keys::kEnter);
}

int ScriptedKeyboard::ReadKey() {
  if (keys_.empty()) throw InputExhausted();
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<int> ScriptedKeyboard::PollKey() {
  // Checked first because ReadKey would throw on an empty queue, while a poll just reports no key.
  if (keys_.empty()) return std::nullopt;
  return ReadKey();
}

ScriptedRun::ScriptedRun(const TestAdventure& adventure, const std::vector<std::string>& lines,
                         RunOptions options)
    : options_(options) {
  name_ = adventure.Write(directory_.Path(), "TEST", options.key);
  for (const std::string& line : lines) keyboard_.Type(line);
  screen_.KeepScrolledRows(true);
}

ScriptedRun::ScriptedRun(std::string name, const std::vector<std::string>& lines,
                         RunOptions options)
    : name_(std::move(name)), options_(options) {
  for (const std::string& line : lines) keyboard_.Type(line);
  screen_.KeepScrolledRows(true);
}

int ScriptedRun::UntilScriptEnds() {
  ScreenConsole console(screen_, keyboard_);
  StartOptions start;
  start.command_tail = name_;
  start.key = options_.key;
  start.show_title = options_.title;
  start.game.seed = options_.seed;
  start.on_finish = [this](const Game& game) { state_ = game.state; };
  return RunAdventure(start, console);
}

const GameState& ScriptedRun::State() const {
  if (!state_)
    throw std::logic_error(
        "the run never reached play, so it has no game state; the screen showed:\n" +
        TranscriptText());
  return *state_;
}

std::vector<std::string> ScriptedRun::Transcript() const {
  std::vector<std::string> rows = screen_.ScrolledRows();
  for (int row = 1; row <= ScreenRows; ++row) rows.push_back(screen_.RowText(row));
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased; "ab  " gives 1 and is cut from 2.
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string ScriptedRun::TranscriptText() const {
  std::string text;
  for (const std::string& row : Transcript()) text += row + "\n";
  return text;
}

int ScriptedRun::FindLine(const std::string& row, int from) const {
  const std::vector<std::string> rows = Transcript();
  // A negative from starts at row 0. Passing the last result plus one finds the next equal row.
  for (int i = std::max(from, 0); i < static_cast<int>(rows.size()); ++i)
    if (rows[static_cast<std::size_t>(i)] == row) return i;
  return -1;
}

}  // namespace fablemoor::testing
