// The model of the 80x25 colour text screen: cells, cursor, current colours,
// wrapping and scrolling, and what changed: each row carries a mark that
// changes with it, and the screen counts its scrolls, so a face that keeps the
// marks it drew redraws only the rows that changed and scrolls the rest. It
// knows no terminal; the terminal face draws it and the tests read it.
#pragma once

#include <algorithm>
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

  // Change tracking. Row `row` (1..25) carries a mark given to no other row
  // before: every change to the row gives it a new one, and a scroll moves the
  // marks with the rows (the row scrolled in gets a new one). Scrolls() counts
  // the rows scrolled up since the screen was made, so a row whose mark is the
  // one seen `Scrolls() - then` rows lower when Scrolls() was `then` holds
  // what it held there. A clear gives every row a new mark and scrolls nothing.
  std::uint64_t RowMark(int row) const { return marks_[std::clamp(row, 1, ScreenRows) - 1]; }
  std::uint64_t Scrolls() const { return scrolls_; }
  // The marks of rows 1..25 and the cells of one row (0..24), for a face that
  // reads many.
  const std::array<std::uint64_t, ScreenRows>& RowMarks() const { return marks_; }
  const ScreenRow& Row(int index) const { return cells_[(first_ + index) % ScreenRows]; }
  // Where the written part of a row (0..24) ends: its cells from there on are
  // all as it was cleared or scrolled in.
  int RowEnd(int index) const { return ends_[(first_ + index) % ScreenRows]; }

 private:
  void Touch(int row) { marks_[row] = ++last_mark_; }
  // Row `row` changed up to column `end` (from 0, not included).
  void Touch(int row, int end) {
    Touch(row);
    std::uint8_t& row_end = ends_[(first_ + row) % ScreenRows];
    row_end = std::max(row_end, static_cast<std::uint8_t>(end));
  }
  ScreenRow& Line(int index) { return cells_[(first_ + index) % ScreenRows]; }
  const ScreenRow& Line(int index) const { return Row(index); }
  void Scroll();
  void RememberRow(const ScreenRow& row);

  // Row 1 is cells_[first_], the others follow it, wrapping round: a scroll
  // moves first_ on rather than the cells.
  std::array<ScreenRow, ScreenRows> cells_;
  int first_ = 0;
  std::array<std::uint8_t, ScreenRows> ends_{};  // RowEnd of each of cells_
  int row_ = 0;
  int column_ = 0;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  bool keep_scrolled_ = false;
  std::vector<std::string> scrolled_;
  std::deque<ScreenRow> history_;
  std::array<std::uint64_t, ScreenRows> marks_{};
  std::uint64_t last_mark_ = 0;
  std::uint64_t scrolls_ = 0;
};

}  // namespace fablemoor
