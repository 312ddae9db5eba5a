/*
 * Stores text by subtracting each character code from the key, and tests beforehand whether a
 * line's stored bytes would be mistaken for line ends or the file's end.
 */
#include "database/scramble.h"

namespace fablemoor {

bool CanScramble(std::string_view line, std::uint8_t key) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int code = static_cast<unsigned char>(line[i]);
    if (code > key) return false;
    const int stored = key - code;
    // Readers skip line feeds only right after a CR, so 10 is refused just at a line's start: with
    // key 250, code 240.
    if (stored == CarriageReturn || stored == EndOfFileMark || (i == 0 && stored == LineFeed))
      return false;
  }
  return true;
}

std::string EncodeDatabase(const std::vector<std::string>& lines, std::uint8_t key) {
  std::string bytes;
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  bytes.reserve(size);
  for (const std::string& line : lines) {
    for (char c : line) bytes.push_back(static_cast<char>(key - static_cast<unsigned char>(c)));
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace fablemoor
