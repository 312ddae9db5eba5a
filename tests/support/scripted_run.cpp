/*
 * Plays a typed script through the whole program and keeps what the run showed and left behind. A
 * constructor fixes the database name and queues the keys; UntilScriptEnds then plays them and has
 * to come before State, which has a value only once the finish callback has stored one. Transcript
 * reads the screen as it stands, so it also serves a run that stopped early.
 */
#include "scripted_run.h"

#include <stdexcept>
#include <string>

#include "app/start_up.h"
#include "model/failure.h"

namespace fablemoor::testing {

void ScriptedKeyboard::Type(const std::string& line) {
  for (char c : line) keys_.push_back(static_cast<unsigned char>(c));
  keys_.push_back(keys::kEnter);
}

int ScriptedKeyboard::ReadKey() {
  // A read that must return a key cannot go on once the script is spent, so it throws; PollKey
  // reports no key in the same state.
  if (keys_.empty()) throw InputExhausted();
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<int> ScriptedKeyboard::PollKey() {
  if (keys_.empty()) return std::nullopt;
  return ReadKey();
}

ScriptedRun::ScriptedRun(const TestAdventure& adventure, const std::vector<std::string>& lines,
                         RunOptions options)
    : options_(options) {
  // Write returns the path without its extension, the form the command tail takes later. The same
  // options.key scrambles here and is passed on when playing.
  name_ = adventure.Write(directory_.Path(), "TEST", options.key);
  for (const std::string& line : lines) keyboard_.Type(line);
  keyboard_.Screen().KeepScrolledRows(true);
}

ScriptedRun::ScriptedRun(std::string name, const std::vector<std::string>& lines,
                         RunOptions options)
    : name_(std::move(name)), options_(options) {
  for (const std::string& line : lines) keyboard_.Type(line);
  keyboard_.Screen().KeepScrolledRows(true);
}

int ScriptedRun::UntilScriptEnds() {
  CommandLine line;
  line.start.command_tail = name_;
  line.start.key = options_.key;
  line.start.game.seed = options_.seed;
  line.start.warn_dead_ends = options_.warn_dead_ends;
  line.start.on_finish = [this](const Game& game) { state_ = game.state; };
  keyboard_.ShowTitle(options_.title);
  const int status = PlayAdventure(keyboard_, line);
  // A failure no trap took is reported on the face; it leaves the run as the
  // Failure it was, so that a test states the code it expects.
  const std::string stopped = "fablemoor: the game stopped on a failure: ";
  if (keyboard_.Notes().starts_with(stopped)) {
    // Takes the last match and skips the marker's 6 characters: from "(code 12)" that leaves
    // "12)", of which stoi reads 12.
    const std::size_t code = keyboard_.Notes().rfind("(code ");
    if (code != std::string::npos)
      throw Failure(static_cast<FailureCode>(std::stoi(keyboard_.Notes().substr(code + 6))));
  }
  return status;
}

const GameState& ScriptedRun::State() const {
  if (!state_)
    throw std::logic_error(
        "the run never reached play, so it has no game state; the screen showed:\n" +
        TranscriptText());
  return *state_;
}

std::vector<std::string> ScriptedRun::Transcript() const {
  std::vector<std::string> rows = Screen().ScrolledRows();
  for (int row = 1; row <= ScreenRows; ++row) rows.push_back(Screen().RowText(row));
  // For a row of blanks only the search gives npos, and npos + 1 wraps to 0, so the whole row
  // goes.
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
  for (int i = std::max(from, 0); i < static_cast<int>(rows.size()); ++i)
    if (rows[static_cast<std::size_t>(i)] == row) return i;
  return -1;
}

}  // namespace fablemoor::testing
