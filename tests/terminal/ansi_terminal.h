// A small model of an ANSI terminal for the painter's tests: it takes the
// bytes the painter writes (cursor moves, colours, erasing, scrolling, line
// insert and delete, repeating, UTF-8 text) and keeps the cells they leave,
// so a test can compare them with the frame that was wanted. It has the
// abilities it is given: it fills erased and scrolled-in cells with the
// current background where it erases in colour, else with the default
// background, and it notes every sequence it does not take.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/screen_painter.h"
#include "terminal/terminal_view.h"

namespace fablemoor::testing {

class AnsiTerminal {
 public:
  AnsiTerminal(int rows, int columns, const TerminalAbilities& abilities = {})
      : screen_(rows, columns, FrameCell{}), abilities_(abilities) {}

  void Write(std::string_view bytes) {
    for (std::size_t k = 0; k < bytes.size();) k = Take(bytes, k);
  }
  const Frame& Screen() const { return screen_; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  bool CursorVisible() const { return cursor_visible_; }
  // The sequences written that this terminal does not take, one a line.
  const std::string& Refused() const { return refused_; }
  // Whether every cell looks as in `wanted` (a blank shows only its background).
  std::string Differences(const Frame& wanted) const {
    std::string report;
    for (int r = 0; r < wanted.rows; ++r)
      for (int c = 0; c < wanted.columns; ++c) {
        const FrameCell& a = screen_.At(r, c);
        const FrameCell& b = wanted.At(r, c);
        const bool alike =
            a.glyph == b.glyph &&
            (a.glyph == U' ' ? a.look.background == b.look.background : a.look == b.look);
        if (!alike) report += "(" + std::to_string(r) + "," + std::to_string(c) + ") ";
      }
    return report;
  }

 private:
  std::size_t Take(std::string_view bytes, std::size_t k) {
    const auto byte = static_cast<unsigned char>(bytes[k]);
    if (byte == 0x1b) return Escape(bytes, k);
    if (byte == '\r') {
      column_ = 0;
      wrap_ = false;
    } else if (byte == '\n') {
      wrap_ = false;
      // Only the bottom row of the scrolling region scrolls. Below the region the cursor goes down
      // as far as the last row and then stays. The column is kept, so a new line needs CR as well.
      if (row_ == bottom_) {
        ScrollUp();
      } else if (row_ < screen_.rows - 1) {
        ++row_;
      }
    } else if (byte == '\b') {
      if (column_ > 0) --column_;
      wrap_ = false;
    } else {
      // The lead byte gives the length, and the shifted mask strips its length bits. For e2 96 91
      // the length is 3 and e2 & 0f is 2; adding six bits from each of the other bytes gives 0x96,
      // then 0x2591.
      std::size_t length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
      char32_t glyph = length == 1 ? byte : byte & (0x7f >> length);
      for (std::size_t i = 1; i < length; ++i)
        glyph = (glyph << 6) | (static_cast<unsigned char>(bytes[k + i]) & 0x3f);
      Print(glyph);
      return k + length;
    }
    return k + 1;
  }

  std::size_t Escape(std::string_view bytes, std::size_t k) {
    if (bytes[k + 1] != '[') return k + 2;
    std::size_t end = k + 2;
    while (!(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
    const std::string params(bytes.substr(k + 2, end - k - 2));
    const char final = bytes[end];
    const std::string whole(bytes.substr(k, end + 1 - k));
    const auto offered = [this, &whole](bool ability) {
      if (!ability) refused_ += whole.substr(1) + "\n";
      return ability;
    };
    std::vector<int> numbers;
    bool is_private = !params.empty() && params[0] == '?';
    std::string current;
    for (char c : params.substr(is_private ? 1 : 0) + ";") {
      if (c == ';') {
        numbers.push_back(current.empty() ? -1 : std::stoi(current));
        current.clear();
      } else {
        current.push_back(c);
      }
    }
    const auto number = [&numbers](std::size_t i, int fallback) {
      return i < numbers.size() && numbers[i] >= 0 ? numbers[i] : fallback;
    };
    wrap_ = false;
    switch (final) {
      case 'H':
        row_ = number(0, 1) - 1;
        column_ = number(1, 1) - 1;
        break;
      case 'C':
        column_ = std::min(column_ + number(0, 1), screen_.columns - 1);
        break;
      case 'G':
        if (offered(abilities_.column_move))
          column_ = std::clamp(number(0, 1) - 1, 0, screen_.columns - 1);
        break;
      case 'b':
        if (offered(abilities_.repeat) && has_printed_)
          for (int n = number(0, 1); n > 0; --n) Print(last_printed_);
        break;
      case 'L':
      case 'M':
        if (offered(abilities_.insert_delete_lines) && row_ >= top_ && row_ <= bottom_) {
          for (int n = std::min(number(0, 1), bottom_ - row_ + 1); n > 0; --n) {
            if (final == 'L') {
              ShiftDown(row_);
            } else {
              ShiftUp(row_);
            }
          }
          column_ = 0;
        }
        break;
      case 'D':
        column_ = std::max(column_ - number(0, 1), 0);
        break;
      case 'J':
        for (FrameCell& cell : screen_.cells) cell = Blank();
        break;
      case 'K':
        for (int c = column_; c < screen_.columns; ++c) screen_.At(row_, c) = Blank();
        break;
      case 'r':
        if (!offered(abilities_.scroll_region)) break;
        top_ = number(0, 1) - 1;
        bottom_ = number(1, screen_.rows) - 1;
        row_ = column_ = 0;
        break;
      case 'h':
      case 'l':
        if (is_private && number(0, 0) == 25) cursor_visible_ = final == 'h';
        break;
      case 'm':
        Colours(numbers);
        break;
      default:
        offered(false);
        break;
    }
    return end + 1;
  }

  void Colours(const std::vector<int>& numbers) {
    for (int n : numbers) {
      if (n <= 0) {
        pen_ = CellLook{DefaultColour, DefaultColour, false, false};
      } else if (n == 1) {
        pen_.bold = true;
      } else if (n == 5) {
        pen_.blink = true;
      } else if (n >= 30 && n <= 37) {
        pen_.foreground = static_cast<std::int8_t>(n - 30);
      } else if (n == 39) {
        pen_.foreground = DefaultColour;
      } else if (n >= 40 && n <= 47) {
        pen_.background = static_cast<std::int8_t>(n - 40);
      } else if (n == 49) {
        pen_.background = DefaultColour;
      } else if (n >= 90 && n <= 97) {
        pen_.foreground = static_cast<std::int8_t>(n - 90 + 8);
      } else if (n >= 100 && n <= 107) {
        pen_.background = static_cast<std::int8_t>(n - 100 + 8);
      }
    }
  }

  void Print(char32_t glyph) {
    if (wrap_) {
      column_ = 0;
      if (row_ == bottom_) {
        ScrollUp();
      } else {
        ++row_;
      }
      wrap_ = false;
    }
    screen_.At(row_, column_) = {glyph, pen_};
    last_printed_ = glyph;
    has_printed_ = true;
    if (column_ == screen_.columns - 1) {
      wrap_ = true;
    } else {
      ++column_;
    }
  }

  void ScrollUp() { ShiftUp(top_); }
  // Rows from `from` to the region's bottom move up one; a blank one comes in.
  void ShiftUp(int from) {
    for (int r = from; r < bottom_; ++r)
      for (int c = 0; c < screen_.columns; ++c) screen_.At(r, c) = screen_.At(r + 1, c);
    for (int c = 0; c < screen_.columns; ++c) screen_.At(bottom_, c) = Blank();
  }
  // Rows from `from` to the region's bottom move down one; a blank one comes in.
  void ShiftDown(int from) {
    for (int r = bottom_; r > from; --r)
      for (int c = 0; c < screen_.columns; ++c) screen_.At(r, c) = screen_.At(r - 1, c);
    for (int c = 0; c < screen_.columns; ++c) screen_.At(from, c) = Blank();
  }

  FrameCell Blank() const {
    return {U' ',
            {pen_.foreground, abilities_.erase_in_colour ? pen_.background : DefaultColour, false,
             false}};
  }

  Frame screen_;
  TerminalAbilities abilities_;
  std::string refused_;
  char32_t last_printed_ = U' ';
  bool has_printed_ = false;
  CellLook pen_{DefaultColour, DefaultColour, false, false};
  int row_ = 0;
  int column_ = 0;
  bool wrap_ = false;
  int top_ = 0;
  // Reads screen_, which therefore has to be declared before it.
  int bottom_ = screen_.rows - 1;
  bool cursor_visible_ = true;
};

}  // namespace fablemoor::testing
