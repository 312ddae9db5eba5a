/*
 * Keeps a grid of cells and a cursor, counted from 0 inside and from 1 at the public calls. Text
 * enters through PutCharacter, which wraps by NewLine, which scrolls when the cursor is on the
 * last row. Clear and Scroll copy the rows that leave before overwriting their cells, and fill the
 * new blanks with the current colours.
 */
#include "console/virtual_screen.h"

#include <algorithm>

namespace fablemoor {

VirtualScreen::VirtualScreen() {
  Clear();
}

void VirtualScreen::SetColour(int foreground, std::optional<int> background,
                              std::optional<int> border) {
  // Numbers out of range wrap round instead of being refused: foreground 33 becomes 1, background
  // 9 becomes 1. An absent background or border keeps its value.
  foreground_ = foreground & 31;
  if (background) background_ = *background & 7;
  if (border) border_ = *border & 15;
}

void VirtualScreen::Clear() {
  // Ends at the lowest row with text, or 0 on a blank screen; blank rows above that one are kept.
  int last = ScreenRows;
  while (last > 0 && RowText(last).find_first_not_of(' ') == std::string::npos) --last;
  for (int row = 1; row <= last; ++row) {
    if (keep_scrolled_) scrolled_.push_back(RowText(row));
    RememberRow(cells_[row - 1]);
  }
  const Cell blank{' ', static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_)};
  for (auto& row : cells_) row.fill(blank);
  row_ = 0;
  column_ = 0;
}

void VirtualScreen::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 1, ScreenRows) - 1;
  column_ = std::clamp(column, 1, ScreenColumns) - 1;
}

void VirtualScreen::WriteItem(std::string_view text) {
  // With column_ at 75, 5 characters still fit and 6 start a new row. A text longer than a row
  // starts a new one even from column 0, then wraps in PutCharacter.
  if (static_cast<std::size_t>(column_) + text.size() > ScreenColumns) NewLine();
  for (char c : text) PutCharacter(c);
}

void VirtualScreen::PutCharacter(char character) {
  cells_[row_][column_] = {static_cast<unsigned char>(character),
                           static_cast<std::uint8_t>(foreground_),
                           static_cast<std::uint8_t>(background_)};
  // Wrapping at once keeps column_ a valid index for the next write.
  if (++column_ == ScreenColumns) NewLine();
}

void VirtualScreen::NewLine() {
  column_ = 0;
  if (row_ + 1 < ScreenRows) {
    ++row_;
  } else {
    Scroll();
  }
}

void VirtualScreen::EraseBack() {
  if (column_ > 0) {
    --column_;
  } else if (row_ > 0) {
    --row_;
    column_ = ScreenColumns - 1;
  } else {
    return;
  }
  cells_[row_][column_] = {' ', static_cast<std::uint8_t>(foreground_),
                           static_cast<std::uint8_t>(background_)};
}

void VirtualScreen::RememberRow(const ScreenRow& row) {
  if (history_.size() == HistoryRows) history_.pop_front();
  history_.push_back(row);
}

void VirtualScreen::Scroll() {
  if (keep_scrolled_) scrolled_.push_back(RowText(1));
  RememberRow(cells_[0]);
  // The rows overlap, but moving from the top down reads each row before it is overwritten.
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(
      {' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)});
}

const Cell& VirtualScreen::At(int row, int column) const {
  return cells_[std::clamp(row, 1, ScreenRows) - 1][std::clamp(column, 1, ScreenColumns) - 1];
}

std::string VirtualScreen::RowText(int row) const {
  std::string text;
  for (const Cell& cell : cells_[std::clamp(row, 1, ScreenRows) - 1])
    text.push_back(static_cast<char>(cell.character));
  return text;
}

int VirtualScreen::FindRow(std::string_view text) const {
  for (int row = 1; row <= ScreenRows; ++row)
    if (RowText(row).find(text) != std::string::npos) return row;
  return -1;
}

std::string VirtualScreen::Dump() const {
  std::string dump;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string text = RowText(row);
    // For a blank row the search gives npos, and npos + 1 is 0, so the whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    dump += (row < 10 ? " " : "") + std::to_string(row) + "|" + text + "\n";
  }
  return dump;
}

}  // namespace fablemoor
