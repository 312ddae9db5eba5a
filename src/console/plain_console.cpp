#include "console/plain_console.h"

#include <algorithm>
#include <ios>
#include <string>

#include "console/hot_keys.h"

namespace fablemoor {

void PlainConsole::ClearScreen() {
  if (column_ > 0) EndLine();
}

void PlainConsole::WriteItem(std::string_view text) {
  if (static_cast<std::size_t>(column_) + text.size() > ScreenColumns) EndLine();
  WriteRuns(text);
}

// Straight to the stream's buffer, a row's run at a time: a full row ends with
// a line end, as the screen's cursor moves to the next row. The buffer is asked
// for each time, as the stream may be pointed at another (a transcript that
// waited in memory until its file was opened).
void PlainConsole::WriteRuns(std::string_view text) {
  std::streambuf& out = *out_.rdbuf();
  while (!text.empty()) {
    const std::size_t room = static_cast<std::size_t>(ScreenColumns - column_);
    const std::size_t run = std::min(room, text.size());
    out.sputn(text.data(), static_cast<std::streamsize>(run));
    text.remove_prefix(run);
    column_ += static_cast<int>(run);
    if (column_ == ScreenColumns) EndLine();
  }
}

void PlainConsole::EndLine() {
  out_.rdbuf()->sputc('\n');
  column_ = 0;
}

std::string PlainConsole::ReadKeptLine() {
  out_.flush();
  if (check_output_) check_output_();
  using Traits = std::istream::traits_type;
  std::streambuf& in = *in_.rdbuf();
  char kept[MaxLineLength];
  std::size_t size = 0;
  bool read_any = false;
  try {
    for (Traits::int_type c = in.sbumpc(); !Traits::eq_int_type(c, Traits::eof());
         c = in.sbumpc()) {
      read_any = true;
      if (c == '\n') break;
      if (c >= 32 && c <= 126 && size < MaxLineLength) kept[size++] = Traits::to_char_type(c);
    }
  } catch (const std::ios_base::failure& failure) {
    // The standard input's buffer raises the host error of a failed read.
    throw InputFailed(failure.code().message());
  }
  if (!read_any) throw InputExhausted();
  return std::string(kept, size);
}

std::string PlainConsole::ReadLine() {
  std::string line = ReadKeptLine();
  if (echo_) {
    WriteRuns(line);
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
  ReadKeptLine();
  return ' ';
}

}  // namespace fablemoor
