#include "model/conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "model/failure.h"

namespace fablemoor {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Every form the syntax allows.
[[gnu::noinline]] double AnyNumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  const std::size_t start = i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  double whole = 0;
  while (i < text.size() && IsDigit(text[i])) whole = whole * 10 + (text[i++] - '0'), ++digits;
  bool plain_integer = digits <= 15;
  if (i < text.size() && text[i] == '.') {
    plain_integer = false;
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
      plain_integer = false;
    }
  }
  // Up to 15 digits an integer is exact as summed; anything else goes to strtod,
  // which reads exactly the syntax checked above from a bounded copy (hexadecimal
  // and infinity forms never reach it, as they fail the digit test).
  if (plain_integer) return negative ? -whole : whole;
  const std::string copy(text.substr(start, i - start));
  return std::strtod(copy.c_str(), nullptr);
}

}  // namespace

double NumericValue(std::string_view text) {
  // The usual forms first: no number at all, or up to 15 digits, then the end
  // or a character that cannot continue the number.
  if (text.empty()) return 0.0;
  if (const char c = text[0];
      !IsDigit(c) && c != ' ' && c != '\t' && c != '\n' && c != '+' && c != '-' && c != '.')
    return 0.0;
  std::size_t i = 0;
  double whole = 0;
  while (i < text.size() && i < 15 && IsDigit(text[i])) whole = whole * 10 + (text[i++] - '0');
  if (i > 0 && (i == text.size() ||
                (!IsDigit(text[i]) && text[i] != '.' && text[i] != 'e' && text[i] != 'E')))
    return whole;
  return AnyNumericValue(text);
}

std::optional<std::int16_t> ToIntegerInRange(double value) {
  // nearbyint rounds halfway cases to even in the default rounding mode.
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::int16_t ToInteger(double value) {
  const std::optional<std::int16_t> integer = ToIntegerInRange(value);
  if (!integer) throw Failure(FailureCode::kOverflow);
  return *integer;
}

void UpperCaseInPlace(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  UpperCaseInPlace(result);
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

bool EqualsUpperCased(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

std::string FileNumber(int value) {
  std::string text;
  AppendFileNumber(value, text);
  return text;
}

void AppendFileNumber(int value, std::string& out) {
  out += value < 0 ? '-' : ' ';
  char digits[16];
  const auto magnitude = static_cast<unsigned>(value < 0 ? -static_cast<long long>(value) : value);
  out.append(digits, std::to_chars(digits, digits + sizeof digits, magnitude).ptr);
}

std::string ScreenNumber(int value) {
  return FileNumber(value) + " ";
}

}  // namespace fablemoor
