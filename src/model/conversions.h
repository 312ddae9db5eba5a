// The conversions every part of the game shares: numbers written as text in the
// adventure and in game-state files, 16-bit integers, and letter case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fablemoor {

// The value of the decimal number at the start of `text` (after blanks, tabs and
// line feeds): optional sign, digits, optional point and digits, optional exponent.
// Reading stops at the first character that cannot continue the number; a text
// that does not begin with a number gives 0.
double NumericValue(std::string_view text);

// Rounds to the nearest integer, halfway values to the even one. A result outside
// -32768..32767 raises Failure(kOverflow).
std::int16_t ToInteger(double value);

// The same rounding without the failure: nothing when the result lies outside 16 bits.
std::optional<std::int16_t> ToIntegerInRange(double value);

// ToInteger(NumericValue(text)).
inline std::int16_t IntegerValue(std::string_view text) {
  return ToInteger(NumericValue(text));
}

// Only the letters a..z (A..Z) change; every other byte stays as it is.
std::string UpperCase(std::string_view text);
void UpperCaseInPlace(std::string& text);
std::string LowerCase(std::string_view text);

// `text` upper-cased equals `word` (which is upper case already).
bool EqualsUpperCased(std::string_view text, std::string_view word);

// The integer as the screen shows it: sign character (blank or '-'), digits and
// one trailing blank. " 25 ", "-9 ".
std::string ScreenNumber(int value);

// The integer as a game-state file holds it: sign character and digits. " 0", "-1".
std::string FileNumber(int value);
// The same appended to `out`, without a string of its own.
void AppendFileNumber(int value, std::string& out);

}  // namespace fablemoor
