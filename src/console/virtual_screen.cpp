/*
 * Turns writes at a cursor into cells, with the colours current at the time of writing. Each write
 * changes cells through Line and then calls Touch, so that the row's mark and written end follow.
 * A write that fills the last column goes on to NewLine, which scrolls when the cursor is on the
 * bottom row. Scroll and Clear save the rows that leave before overwriting them.
 */
#include "console/virtual_screen.h"

#include <algorithm>
#include <cstring>

namespace fablemoor {

namespace {

// Fills a row by copying what is filled already onto the rest, which costs
// a few block copies rather than a store per cell.
void FillRow(ScreenRow& row, const Cell& cell) {
  row[0] = cell;
  for (std::size_t filled = 1; filled < row.size();) {
    // Copying no more than is filled keeps source and target apart, as memcpy requires. For 80
    // cells the copies are 1, 2, 4, 8, 16, 32 and then the last 16.
    const std::size_t count = std::min(filled, row.size() - filled);
    std::memcpy(&row[filled], &row[0], count * sizeof(Cell));
    filled += count;
  }
}

}  // namespace

VirtualScreen::VirtualScreen() {
  // The cells begin as blanks, so this adds nothing to the history; it gives every row its first
  // mark.
  Clear();
}

void VirtualScreen::SetColour(int foreground, std::optional<int> background,
                              std::optional<int> border) {
  // Out-of-range numbers wrap rather than clamp: background 9 becomes 1. An absent background or
  // border keeps its value.
  foreground_ = foreground & 31;
  if (background) background_ = *background & 7;
  if (border) border_ = *border & 15;
}

void VirtualScreen::Clear() {
  // With text on rows 1 and 5 only, rows 1 to 5 are saved, blank ones included; a blank screen
  // saves none.
  int last = ScreenRows;
  while (last > 0 && RowText(last).find_first_not_of(' ') == std::string::npos) --last;
  for (int row = 1; row <= last; ++row) {
    if (keep_scrolled_) scrolled_.push_back(RowText(row));
    RememberRow(Line(row - 1));
  }
  const Cell blank{' ', static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_)};
  for (auto& row : cells_) row.fill(blank);
  for (int row = 0; row < ScreenRows; ++row) Touch(row);
  ends_.fill(0);
  row_ = 0;
  column_ = 0;
}

void VirtualScreen::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 1, ScreenRows) - 1;
  column_ = std::clamp(column, 1, ScreenColumns) - 1;
}

void VirtualScreen::WriteItem(std::string_view text) {
  // From column 71 (`column_` 70), 10 characters still fit the row, while 11 start on the next
  // one.
  if (static_cast<std::size_t>(column_) + text.size() > ScreenColumns) NewLine();
  // As PutCharacter for each character, a row's worth at a time.
  const Cell pen{' ', static_cast<std::uint8_t>(foreground_),
                 static_cast<std::uint8_t>(background_)};
  while (!text.empty()) {
    const std::size_t count =
        std::min(text.size(), static_cast<std::size_t>(ScreenColumns - column_));
    Cell* cell = Line(row_).data() + column_;
    for (std::size_t k = 0; k < count; ++k, ++cell) {
      *cell = pen;
      cell->character = static_cast<unsigned char>(text[k]);
    }
    // Touch comes before NewLine, which may scroll and so change which cells `row_` means.
    Touch(row_, column_ + static_cast<int>(count));
    text.remove_prefix(count);
    column_ += static_cast<int>(count);
    if (column_ == ScreenColumns) NewLine();
  }
}

void VirtualScreen::PutCharacter(char character) {
  Line(row_)[column_] = {static_cast<unsigned char>(character),
                         static_cast<std::uint8_t>(foreground_),
                         static_cast<std::uint8_t>(background_)};
  Touch(row_, column_ + 1);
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
    // From column 1 of row 6 this blanks column 80 of row 5; in the top left corner nothing
    // changes.
    --row_;
    column_ = ScreenColumns - 1;
  } else {
    return;
  }
  Line(row_)[column_] = {' ', static_cast<std::uint8_t>(foreground_),
                         static_cast<std::uint8_t>(background_)};
  Touch(row_, column_ + 1);
}

void VirtualScreen::RememberRow(const ScreenRow& row) {
  if (history_.size() == HistoryRows) history_.pop_front();
  history_.push_back(row);
}

void VirtualScreen::Scroll() {
  // The top row is saved before `first_` moves on, as its cells are then reused for the bottom
  // row.
  if (keep_scrolled_) scrolled_.push_back(RowText(1));
  RememberRow(Line(0));
  // The top row's cells become the bottom row's.
  first_ = (first_ + 1) % ScreenRows;
  FillRow(Line(ScreenRows - 1),
          {' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)});
  // Marks are stored by screen position and so must shift; ends are stored by place in `cells_`,
  // so only the reused row's is reset.
  std::move(marks_.begin() + 1, marks_.end(), marks_.begin());
  Touch(ScreenRows - 1);
  ends_[(first_ + ScreenRows - 1) % ScreenRows] = 0;
  ++scrolls_;
}

const Cell& VirtualScreen::At(int row, int column) const {
  return Line(std::clamp(row, 1, ScreenRows) - 1)[std::clamp(column, 1, ScreenColumns) - 1];
}

std::string VirtualScreen::RowText(int row) const {
  std::string text;
  for (const Cell& cell : Line(std::clamp(row, 1, ScreenRows) - 1))
    text.push_back(static_cast<char>(cell.character));
  return text;
}

// A text that wraps across two rows is not found; an empty one matches row 1.
int VirtualScreen::FindRow(std::string_view text) const {
  for (int row = 1; row <= ScreenRows; ++row)
    if (RowText(row).find(text) != std::string::npos) return row;
  return -1;
}

std::string VirtualScreen::Dump() const {
  std::string dump;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string text = RowText(row);
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    dump += (row < 10 ? " " : "") + std::to_string(row) + "|" + text + "\n";
  }
  return dump;
}

}  // namespace fablemoor
