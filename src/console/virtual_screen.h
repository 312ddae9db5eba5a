// The model of the 80x25 colour text screen: cells, cursor, current colours,
// wrapping and scrolling. It knows no terminal; the terminal face draws it and
// the tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace fablemoor {

struct Cell {
  unsigned char character = ' ';
  std::uint8_t foreground = 7;  // 0..15, 16..31 blinking
  std::uint8_t background = 0;  // 0..7
  bool operator==(const Cell&) const = default;
};

using ScreenRow = std::array<Cell, ScreenColumns>;

// How many rows that left the screen are kept for paging back.
inline constexpr std::size_t HistoryRows = 500;

class VirtualScreen {
 public:
  VirtualScreen();

  void SetColour(int foreground, std::optional<int> background, std::optional<int> border);
  void Clear();
  // Rows 1..25, columns 1..80; values outside are clamped to the screen.
  void MoveCursor(int row, int column);
  // A text that would pass column 80 is preceded by a line end.
  void WriteItem(std::string_view text);
  // One character at the cursor; one written into column 80 moves the cursor
  // to column 1 of the next row.
  void PutCharacter(char character);
  void NewLine();
  // Moves the cursor back one cell (to the end of the row above from column 1)
  // and blanks that cell.
  void EraseBack();

  // Rows and columns counted from 1.
  const Cell& At(int row, int column) const;
  std::string RowText(int row) const;
  // The first row that contains `text`, or -1.
  int FindRow(std::string_view text) const;
  // All 25 rows, blanks at the ends of rows removed, for failure messages.
  std::string Dump() const;
  int CursorRow() const { return row_ + 1; }
  int CursorColumn() const { return column_ + 1; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  int Border() const { return border_; }
  // Rows that scrolled off the top or were cleared away, oldest first, when kept.
  void KeepScrolledRows(bool keep) { keep_scrolled_ = keep; }
  const std::vector<std::string>& ScrolledRows() const { return scrolled_; }
  // The last HistoryRows rows that scrolled off the top or were cleared away
  // (a clear keeps the rows down to the last one with text), oldest first,
  // with their colours.
  const std::deque<ScreenRow>& History() const { return history_; }

 private:
  void Scroll();
  void RememberRow(const ScreenRow& row);

  std::array<ScreenRow, ScreenRows> cells_;
  int row_ = 0;
  int column_ = 0;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  bool keep_scrolled_ = false;
  std::vector<std::string> scrolled_;
  std::deque<ScreenRow> history_;
};

}  // namespace fablemoor
