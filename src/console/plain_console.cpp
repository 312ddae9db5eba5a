#include "console/plain_console.h"

#include <string>

#include "console/hot_keys.h"

namespace fablemoor {

void PlainConsole::ClearScreen() {
  if (column_ > 0) EndLine();
}

void PlainConsole::WriteItem(std::string_view text) {
  if (static_cast<std::size_t>(column_) + text.size() > ScreenColumns) EndLine();
  for (char c : text) PutCharacter(c);
}

void PlainConsole::PutCharacter(char character) {
  out_.put(character);
  if (++column_ == ScreenColumns) EndLine();
}

void PlainConsole::EndLine() {
  out_.put('\n');
  column_ = 0;
}

std::string PlainConsole::ReadRawLine() {
  out_.flush();
  std::string raw;
  if (!std::getline(in_, raw) && raw.empty()) throw InputExhausted();
  return raw;
}

std::string PlainConsole::ReadLine() {
  const std::string raw = ReadRawLine();
  std::string line;
  for (char c : raw) {
    if (c >= 32 && c <= 126 && line.size() < MaxLineLength) line.push_back(c);
  }
  if (echo_) {
    for (char c : line) PutCharacter(c);
    EndLine();
  } else {
    column_ = 0;  // the terminal echoed the typing and its line end
  }
  return line_kind_ == LineKind::kOther ? line : TakeHotKeyLine(std::move(line));
}

std::string PlainConsole::TakeHotKeyLine(std::string line) const {
  if (const auto hot_key = HotKeyOfLine(line)) {
    if (TakesHotKey(line_kind_, *hot_key)) throw HotKeyPressed(*hot_key);
    return line;
  }
  if (const std::size_t start = line.find_first_not_of(' ');
      start != std::string::npos && line.compare(start, 2, "\\\\") == 0)
    line.erase(start, 1);
  return line;
}

int PlainConsole::WaitKey() {
  ReadRawLine();
  return ' ';
}

}  // namespace fablemoor
