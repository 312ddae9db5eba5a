/*
 * Builds the grid of cells a terminal should show from the screen, its history and the view's
 * position. ComposeFrame makes a grid from nothing, or a notice when the terminal is too small.
 * Compose keeps its last grid and, while the live view stays alike, rewrites only rows whose marks
 * differ once scrolling is allowed for. The marks and scroll count it compares with are saved
 * after each live frame, so the two must stay in step with the kept grid.
 */
#include "terminal/terminal_view.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"

namespace fablemoor {

namespace {

// The notice's colours and the scrollback marker's, in the screen's palette.
constexpr int kNoticeForeground = 7;
constexpr int kMarkerForeground = 0;
constexpr int kMarkerBackground = 7;

FrameCell CellFor(const Cell& cell, const Palette& palette) {
  return {palette.glyphs[cell.character],
          LookOf(cell.foreground, cell.background, palette.colours)};
}

Frame NoticeFrame(const Palette& palette, int rows, int columns) {
  Frame frame(rows, columns, {U' ', LookOf(kNoticeForeground, 0, palette.colours)});
  // The layout returns only places inside the terminal, so At stays in range; the texts are ASCII,
  // so each byte is its own code point.
  for (const NoticeLine& line : LayOutNotice(rows, columns)) {
    for (std::size_t k = 0; k < line.text.size(); ++k)
      frame.At(line.row, line.column + static_cast<int>(k)).glyph =
          static_cast<unsigned char>(line.text[k]);
  }
  return frame;
}

void WriteMarker(Frame& frame, int row, int left, int back, const Palette& palette) {
  const std::string text = " Scrollback: " + std::to_string(back) +
                           " rows back.  PgUp/PgDn to page, any other key to return";
  const CellLook look = LookOf(kMarkerForeground, kMarkerBackground, palette.colours);
  // Runs over the screen's full width, so the text is cut or padded with blanks and nothing of the
  // row's earlier content remains.
  for (int column = 0; column < ScreenColumns; ++column) {
    FrameCell& cell = frame.At(row, left + column);
    cell.glyph =
        column < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[column]) : U' ';
    cell.look = look;
  }
}

// Fills `count` cells by copying what is filled already onto the rest: a few
// block copies rather than a store per cell.
void FillCells(FrameCell* start, int count, const FrameCell& cell) {
  if (count <= 0) return;
  start[0] = cell;
  // The filled part doubles: after the first cell, 80 cells take copies of 1, 2, 4, 8, 16, 32 and
  // 16. A copy is never longer than what is filled, so source and target do not overlap, as memcpy
  // requires.
  for (int filled = 1; filled < count;) {
    const int more = std::min(filled, count - filled);
    std::memcpy(start + filled, start, static_cast<std::size_t>(more) * sizeof(FrameCell));
    filled += more;
  }
}

}  // namespace

// Turns the row offsets rather than moving cells: with top 0, bottom 4 and by 2, the rows then use
// the storage of 2, 3, 4, 0, 1. Without `fill` the last `by` rows still hold the old top rows, and
// the caller must rewrite them.
void Frame::ScrollUp(int top, int bottom, int by, const FrameCell* fill) {
  const auto begin = row_start.begin();
  std::rotate(begin + top, begin + top + by, begin + bottom + 1);
  if (!same_from.empty())
    std::rotate(same_from.begin() + top, same_from.begin() + top + by,
                same_from.begin() + bottom + 1);
  if (fill == nullptr) return;
  for (int row = bottom + 1 - by; row <= bottom; ++row) {
    FillCells(&cells[row_start[row]], columns, *fill);
    if (!same_from.empty()) same_from[row] = 0;
  }
}

// Moves the window only as far as the cursor demands. With 24 rows shown and a previous top of 1,
// a cursor on row 25 gives top 2, which then stays until the cursor reaches row 1.
int ViewportTop(int shown_rows, int cursor_row, int previous_top) {
  const int highest = ScreenRows - shown_rows + 1;
  int top = std::clamp(previous_top, 1, highest);
  if (cursor_row < top) top = cursor_row;
  if (cursor_row > top + shown_rows - 1) top = cursor_row - shown_rows + 1;
  return std::clamp(top, 1, highest);
}

int PageBack(const ViewState& view, int direction, int shown_rows, int history_rows) {
  // One row goes to the marker and one is repeated for continuity: 25 shown rows page by 23.
  const int page = std::max(shown_rows - 2, 1);
  const int furthest = history_rows + view.top - 1;
  return std::clamp(view.back + direction * page, 0, furthest);
}

Frame ComposeFrame(const VirtualScreen& screen, const Palette& palette, int rows, int columns,
                   ViewState& view) {
  const TerminalLayout layout = LayOutScreen(rows, columns);
  if (!layout.fits) return NoticeFrame(palette, rows, columns);
  Frame frame(rows, columns, {U' ', LookOf(7, screen.Border(), palette.colours)});
  frame.band_top = layout.top;
  frame.band_rows = layout.rows;
  view.top = ViewportTop(layout.rows, screen.CursorRow(), view.top);
  const auto& history = screen.History();
  const int history_rows = static_cast<int>(history.size());
  // The limit depends on view.top, so that is settled first; at the limit `first` is 0, the oldest
  // history row.
  view.back = std::clamp(view.back, 0, history_rows + view.top - 1);
  // Rows are numbered through the history and on into the screen.
  const int first = history_rows + view.top - 1 - view.back;
  // The marker takes the last row. With 100 history rows, top 1 and back 23, the rows are 77 to
  // 100, and index 100 is screen row 1.
  const int content_rows = view.back > 0 ? layout.rows - 1 : layout.rows;
  for (int k = 0; k < content_rows; ++k) {
    const int index = first + k;
    for (int column = 0; column < ScreenColumns; ++column) {
      const Cell& cell = index < history_rows ? history[index][column]
                                              : screen.At(index - history_rows + 1, column + 1);
      frame.At(layout.top + k, layout.left + column) = CellFor(cell, palette);
    }
  }
  if (view.back > 0) {
    WriteMarker(frame, layout.top + layout.rows - 1, layout.left, view.back, palette);
  } else {
    frame.cursor_shown = true;
    frame.cursor_row = layout.top + screen.CursorRow() - view.top;
    frame.cursor_column = layout.left + screen.CursorColumn() - 1;
  }
  return frame;
}

const Frame& FrameComposer::Compose(const VirtualScreen& screen, const Palette& palette, int rows,
                                    int columns, ViewState& view) {
  const TerminalLayout layout = LayOutScreen(rows, columns);
  // Anything that would move or recolour cells outside the changed rows forces a full frame. The
  // palette's glyphs are not compared.
  const bool same_view = live_ && layout.fits && view.back == 0 && rows == frame_.rows &&
                         columns == frame_.columns && screen.Border() == border_ &&
                         palette.colours == colours_ &&
                         ViewportTop(layout.rows, screen.CursorRow(), view.top) == top_;
  if (!same_view) {
    frame_ = ComposeFrame(screen, palette, rows, columns, view);
    live_ = layout.fits && view.back == 0;
    if (live_) Remember(screen);
    top_ = view.top;
    // The table is rebuilt before the quick path can use it, since that path requires the same
    // colour count. Foreground 14 on background 1 is entry 14 * 8 + 1 = 113.
    if (palette.colours != colours_) {
      colours_ = palette.colours;
      for (int foreground = 0; foreground < 32; ++foreground)
        for (int background = 0; background < 8; ++background)
          looks_[foreground * 8 + background].look = LookOf(foreground, background, colours_);
    }
    border_ = screen.Border();
    return frame_;
  }
  view.top = top_;
  const int band_top = layout.top;
  const int band_rows = layout.rows;
  const std::uint64_t moved = screen.Scrolls() - scrolls_;
  // A scroll of the whole band or more leaves no row to reuse; it counts as 0 here, and `kept`
  // below then refuses every row because `moved` is not 0.
  const int scrolled = moved < static_cast<std::uint64_t>(band_rows) ? static_cast<int>(moved) : 0;
  frame_.whole = false;
  frame_.scrolled = scrolled;
  frame_.changed.assign(static_cast<std::size_t>(rows), 0);
  // A row's end is its screen row's only where no border lies beside it.
  const bool whole_width = columns == ScreenColumns;
  // The last column alone is trivially alike, so this start value holds for any row.
  if (frame_.same_from.empty())
    frame_.same_from.assign(static_cast<std::size_t>(rows), columns - 1);
  // Must come before the loop, which skips kept rows and so expects them in their new places. No
  // fill is needed: the loop composes the rows that came in at the bottom.
  if (scrolled > 0) frame_.ScrollUp(band_top, band_top + band_rows - 1, scrolled, nullptr);
  const auto& marks = screen.RowMarks();
  for (int k = 0; k < band_rows; ++k) {
    const int index = top_ - 1 + k;  // the screen's row, from 0
    // After a scroll of 1 in a band of 25, row k is compared with old row k + 1, and the last row,
    // having no old partner, is composed.
    const bool kept = (scrolled > 0 || moved == 0) && k + scrolled < band_rows &&
                      marks[index] == marks_[index + scrolled];
    if (kept) continue;
    frame_.changed[band_top + k] = 1;
    FrameCell* cells = &frame_.At(band_top + k, layout.left);
    const ScreenRow& row = screen.Row(index);
    const auto compose = [&palette, this](const Cell& cell) {
      FrameCell made = looks_[((cell.foreground << 3) | cell.background) & 255];
      made.glyph = palette.glyphs[cell.character];
      return made;
    };
    // Past the row's written part every cell is as its last one.
    const int end = std::min(screen.RowEnd(index), ScreenColumns - 1);
    for (int column = 0; column < end; ++column) cells[column] = compose(row[column]);
    // With a written part of 10, columns 0 to 9 are composed singly and the other 70 copied from
    // the last one. A full row stops at 79, leaving one cell to fill.
    FillCells(cells + end, ScreenColumns - end, compose(row[ScreenColumns - 1]));
    if (whole_width) frame_.same_from[band_top + k] = end;
  }
  frame_.cursor_shown = true;
  frame_.cursor_row = band_top + screen.CursorRow() - top_;
  frame_.cursor_column = layout.left + screen.CursorColumn() - 1;
  // Saved only after the comparison, as the next call measures its changes from this frame.
  Remember(screen);
  return frame_;
}

void FrameComposer::Remember(const VirtualScreen& screen) {
  marks_ = screen.RowMarks();
  scrolls_ = screen.Scrolls();
}

std::string ScreenText(const VirtualScreen& screen, const Palette& palette) {
  std::vector<std::string> rows;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string text = screen.RowText(row);
    // For an all-blank row the search gives npos, and npos + 1 wraps to 0, which erases the whole
    // text.
    text.erase(text.find_last_not_of(' ') + 1);
    std::string shown;
    // The cast keeps characters above 127 from becoming negative indices where char is signed.
    for (char c : text) AppendUtf8(shown, palette.glyphs[static_cast<unsigned char>(c)]);
    rows.push_back(std::move(shown));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

}  // namespace fablemoor
