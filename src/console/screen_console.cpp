/*
 * Edits one line at a time on the virtual screen, echoing each key as it comes. ReadLine holds the
 * text and keeps it in step with the cells: a character added is put on the screen, a character
 * removed is erased there. ReplaceLine swaps in a recalled line, and Remember stores a finished
 * command.
 */
#include "console/screen_console.h"

#include "console/hot_keys.h"

namespace fablemoor {

void ScreenConsole::SetColour(int foreground, std::optional<int> background,
                              std::optional<int> border) {
  screen_.SetColour(foreground, background, border);
}

void ScreenConsole::ReplaceLine(std::string& line, const std::string& text) {
  // `text` must not be `line` itself, which is emptied here before the copy.
  for (; !line.empty(); line.pop_back()) screen_.EraseBack();
  for (char c : text) screen_.PutCharacter(c);
  line = text;
}

void ScreenConsole::Remember(const std::string& line) {
  // Empty lines and a repeat of the latest entry are not stored; an older duplicate is.
  if (line.empty() || (!history_.empty() && history_.back() == line)) return;
  if (history_.size() == kHistoryLimit) history_.pop_front();
  history_.push_back(line);
}

std::string ScreenConsole::ReadLine() {
  const bool command = line_kind_ == LineKind::kCommand;
  std::string line;
  // The history entry shown, history_.size() for the line of one's own, which
  // is kept while older lines are looked at. A recalled line is edited as a
  // copy: the entry itself stays as it was.
  std::size_t shown = history_.size();
  std::string own;
  for (;;) {
    const int key = keys_.ReadKey();
    if (key == keys::kEnter) {
      screen_.NewLine();
      if (command) Remember(line);
      return line;
    }
    if (const auto hot_key = HotKeyOfKey(key)) {
      // A hot key that this kind of line does not take is dropped, since the branches below are
      // then skipped.
      if (TakesHotKey(line_kind_, *hot_key)) {
        for (; !line.empty(); line.pop_back()) screen_.EraseBack();
        screen_.NewLine();
        throw HotKeyPressed(*hot_key);
      }
    } else if (command && key == keys::kUp && shown > 0) {
      // With 3 entries, `shown` starts at 3: Up saves the typed text in `own` and shows entry 2,
      // and Down brings `own` back.
      if (shown == history_.size()) own = line;
      ReplaceLine(line, history_[--shown]);
    } else if (command && key == keys::kDown && shown < history_.size()) {
      ++shown;
      ReplaceLine(line, shown == history_.size() ? own : history_[shown]);
    } else if (key == keys::kBackspace || key == keys::kLeft) {
      if (!line.empty()) {
        line.pop_back();
        screen_.EraseBack();
      }
    } else if (key == keys::kEscape) {
      for (; !line.empty(); line.pop_back()) screen_.EraseBack();
    } else if (key >= 32 && key <= 126 && line.size() < MaxLineLength) {
      line.push_back(static_cast<char>(key));
      screen_.PutCharacter(static_cast<char>(key));
    }
  }
}

}  // namespace fablemoor
