// The scramble of adventure database lines: the stored byte s stands for the
// character K - s, so storing and reading are the same step. Line ends (CR LF)
// are not scrambled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fablemoor {

inline constexpr std::uint8_t DefaultScrambleKey = 250;

// The bytes that end lines and the file; no stored character may be one of them.
inline constexpr unsigned char CarriageReturn = 13;
inline constexpr unsigned char LineFeed = 10;  // skipped right after a CR
inline constexpr unsigned char EndOfFileMark = 26;

// The character a stored byte stands for, or -1 when the byte lies above the key.
inline int Unscramble(unsigned char stored, std::uint8_t key) {
  return stored > key ? -1 : key - stored;
}

// True when every character of `line` can be stored with `key`: its stored form
// must be a byte that no reader takes for a line end or the end of the file.
bool CanScramble(std::string_view line, std::uint8_t key);

// The database file for these lines: each scrambled and ended with CR LF.
// Lines that CanScramble refuses are the caller's fault and are stored as
// their codes allow.
std::string EncodeDatabase(const std::vector<std::string>& lines, std::uint8_t key);

}  // namespace fablemoor
