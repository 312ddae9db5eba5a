// The lines of a database file's bytes, split as the player's loader splits
// them: a line ends at CR, line feeds right after it belong to the line end,
// and byte 26 ends the file. The lines stay scrambled.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "database/scramble.h"

namespace fablemoor {

// How a line ends in the file: CR followed by some line feeds (CR LF is the
// usual form), or nothing at all, which only the last line read may have: the
// file ends there, or a byte 26 in the tail ends it.
struct LineEnd {
  bool carriage_return = true;
  int line_feeds = 1;
  bool operator==(const LineEnd&) const = default;
  bool IsUsual() const { return carriage_return && line_feeds == 1; }
};

class StoredLineSplitter {
 public:
  explicit StoredLineSplitter(std::string_view bytes) : bytes_(bytes) {}

  // No further line: the bytes are used up or the next one is byte 26.
  bool AtEnd() const { return position_ >= bytes_.size() || Byte(position_) == EndOfFileMark; }

  // The stored bytes of the next line and its line end; the caller checks AtEnd first.
  std::string_view Next(LineEnd& end) {
    const std::size_t start = position_;
    const char* run = bytes_.data() + start;
    const std::size_t available = bytes_.size() - start;
    const void* carriage_return = std::memchr(run, CarriageReturn, available);
    std::size_t length =
        carriage_return ? static_cast<std::size_t>(static_cast<const char*>(carriage_return) - run)
                        : available;
    if (const void* end_mark = std::memchr(run, EndOfFileMark, length))
      length = static_cast<std::size_t>(static_cast<const char*>(end_mark) - run);
    position_ += length;
    const std::string_view stored = bytes_.substr(start, length);
    end = LineEnd{false, 0};
    if (position_ < bytes_.size() && Byte(position_) == CarriageReturn) {
      ++position_;
      end.carriage_return = true;
      while (position_ < bytes_.size() && Byte(position_) == LineFeed) {
        ++position_;
        ++end.line_feeds;
      }
    }
    return stored;
  }

  // The bytes after the last line taken.
  std::string_view Rest() const { return bytes_.substr(std::min(position_, bytes_.size())); }

 private:
  unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// The stored bytes of every line, up to the end of the file or a byte 26;
// line ends are left out.
inline std::vector<std::string_view> SplitStoredLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  StoredLineSplitter splitter(bytes);
  LineEnd end;
  while (!splitter.AtEnd()) lines.push_back(splitter.Next(end));
  return lines;
}

}  // namespace fablemoor
