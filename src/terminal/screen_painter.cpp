#include "terminal/screen_painter.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"

namespace fablemoor {

namespace {

constexpr CellLook kTerminalDefault{DefaultColour, DefaultColour, false, false};
// A run of unchanged cells this short is written again rather than jumped.
constexpr int kLongestRewrite = 3;
// Erasing a row's end pays once this many of its cells change.
constexpr int kShortestErase = 4;

bool IsBlank(const FrameCell& cell) {
  return cell.glyph == U' ';
}

// Two cells look alike on the terminal: a blank shows only its background.
bool LooksAlike(const FrameCell& a, const FrameCell& b) {
  if (std::memcmp(&a, &b, sizeof(FrameCell)) == 0) return true;
  return a.glyph == b.glyph && IsBlank(a) && a.look.background == b.look.background;
}

// Both frames must have the same number of columns; Paint sees to that by starting afresh when the
// size changes.
bool RowsLookAlike(const Frame& a, int row_a, const Frame& b, int row_b) {
  for (int column = 0; column < a.columns; ++column)
    if (!LooksAlike(a.At(row_a, column), b.At(row_b, column))) return false;
  return true;
}

void AppendNumber(std::string& out, int number) {
  char digits[12];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  while (length > 0) out.push_back(digits[--length]);
}

void AppendColour(std::string& out, int colour, int dark_base, int bright_base, int reset) {
  if (colour == DefaultColour) {
    AppendNumber(out, reset);
  } else if (colour < 8) {
    AppendNumber(out, dark_base + colour);
  } else {
    AppendNumber(out, bright_base + colour - 8);
  }
}

void AppendNumberAndFinal(std::string& out, int number, char final) {
  out += "\x1b[";
  AppendNumber(out, number);
  out += final;
}

void AppendTwoNumbersAndFinal(std::string& out, int first, int second, char final) {
  out += "\x1b[";
  AppendNumber(out, first);
  out += ';';
  AppendNumber(out, second);
  out += final;
}

int Digits(int number) {
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

int Utf8Length(char32_t character) {
  return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

}  // namespace

std::string ScreenPainter::Paint(const Frame& wanted) {
  std::string out;
  out.reserve(256);
  bool whole = wanted.whole || wanted.changed.size() != static_cast<std::size_t>(wanted.rows);
  if (!known_ || shown_.rows != wanted.rows || shown_.columns != wanted.columns) {
    Start(out, wanted);
    whole = true;
  }
  const int top = wanted.band_top;
  const int rows = wanted.band_rows;
  const bool same_band = top == shown_.band_top && rows == shown_.band_rows;
  const bool can_scroll = same_band && ((top == 0 && rows == wanted.rows) ||
                                        abilities_.scroll_region || abilities_.insert_delete_lines);
  // Rows the frame moved that the terminal cannot move are all drawn again.
  if (!whole && wanted.scrolled > 0 && !(can_scroll && wanted.scrolled < rows)) whole = true;
  // Without word of what changed, the scroll that leaves the most rows right.
  const int by = !whole ? wanted.scrolled : can_scroll ? BestScroll(wanted) : 0;
  const auto changed = [&wanted, whole](int row) { return whole || wanted.changed[row] != 0; };
  if (by > 0) {
    // Rows that move and changed are brought up to date where they are,
    // before they move: the cursor is usually there already, on the row the
    // player typed in.
    for (int row = top; row + by < top + rows; ++row)
      if (changed(row)) PaintRow(out, wanted, row + by, row);
    ScrollBand(out, wanted, by);
  }
  // A scroll of the whole terminal has written the rows it brought in.
  const int written = top == 0 && rows == wanted.rows ? by : 0;
  for (int row = 0; row < wanted.rows - written; ++row) {
    const bool moved = by > 0 && row >= top && row + by < top + rows;
    if (changed(row) && !moved) PaintRow(out, wanted, row);
  }
  if (wanted.cursor_shown) {
    MoveTo(out, wanted, wanted.cursor_row, wanted.cursor_column);
    if (cursor_visible_ != 1) out += "\x1b[?25h";
    cursor_visible_ = 1;
  } else if (cursor_visible_ != 0) {
    out += "\x1b[?25l";
    cursor_visible_ = 0;
  }
  shown_.cursor_shown = wanted.cursor_shown;
  shown_.cursor_row = wanted.cursor_row;
  shown_.cursor_column = wanted.cursor_column;
  shown_.band_top = wanted.band_top;
  shown_.band_rows = wanted.band_rows;
  return out;
}

void ScreenPainter::Start(std::string& out, const Frame& wanted) {
  out += "\x1b[0m\x1b[H\x1b[2J";
  pen_ = kTerminalDefault;
  row_ = 0;
  column_ = 0;
  cursor_visible_ = -1;
  shown_ = Frame(wanted.rows, wanted.columns, FrameCell{});
  shown_.same_from.assign(static_cast<std::size_t>(wanted.rows), 0);
  shown_.band_top = wanted.band_top;
  shown_.band_rows = wanted.band_rows;
  known_ = true;
}

int ScreenPainter::BestScroll(const Frame& wanted) const {
  const int top = wanted.band_top;
  const int rows = wanted.band_rows;
  if (rows < 2) return 0;
  std::vector<bool> alike(static_cast<std::size_t>(rows));
  bool all_alike = true;
  for (int k = 0; k < rows; ++k) {
    alike[k] = RowsLookAlike(wanted, top + k, shown_, top + k);
    all_alike = all_alike && alike[k];
  }
  if (all_alike) return 0;
  int best = 0;
  int best_gain = 0;
  for (int by = 1; by < rows; ++by) {
    int gain = 0;
    for (int k = 0; k + by < rows; ++k) {
      const bool after = RowsLookAlike(wanted, top + k, shown_, top + k + by);
      gain += (after ? 1 : 0) - (alike[k] ? 1 : 0);
    }
    if (gain > best_gain) {
      best = by;
      best_gain = gain;
    }
  }
  return best;
}

void ScreenPainter::ScrollBand(std::string& out, const Frame& wanted, int by) {
  const int top = wanted.band_top;
  const int rows = wanted.band_rows;
  const int bottom = top + rows - 1;
  if (top == 0 && rows == wanted.rows) {
    // As a line-by-line program would: each new row is written at the bottom
    // as it comes in, so no move is needed to reach it afterwards.
    for (int step = 0; step < by; ++step) {
      const int source = bottom - by + 1 + step;
      SetLook(out, wanted.At(source, wanted.columns - 1).look, true);
      if (row_ != bottom) MoveTo(out, wanted, bottom, 0);
      out += '\n';
      ShiftShownUp(top, bottom, 1);
      PaintRow(out, wanted, bottom, source);
    }
    return;
  }
  // Rows scroll in blank in the pen's background: the one the bottom row wants.
  SetLook(out, wanted.At(bottom, wanted.columns / 2).look, true);
  if (abilities_.scroll_region) {
    AppendTwoNumbersAndFinal(out, top + 1, bottom + 1, 'r');
    AppendNumberAndFinal(out, bottom + 1, 'H');
    out.append(static_cast<std::size_t>(by), '\n');
    out += "\x1b[r";  // the whole terminal again; the cursor goes home
    row_ = 0;
    column_ = 0;
  } else {
    // Lines deleted at the band's top and as many inserted below its new
    // end: the rows below the band move up and back down again.
    AppendNumberAndFinal(out, top + 1, 'H');
    AppendNumberAndFinal(out, by, 'M');
    AppendNumberAndFinal(out, bottom - by + 2, 'H');
    AppendNumberAndFinal(out, by, 'L');
    row_ = -1;  // terminals differ in where the cursor is left
    column_ = -1;
  }
  ShiftShownUp(top, bottom, by);
}

void ScreenPainter::ShiftShownUp(int top, int bottom, int by) {
  const FrameCell erased = ErasedCell();
  shown_.ScrollUp(top, bottom, by, &erased);
}

void ScreenPainter::PaintRow(std::string& out, const Frame& wanted, int row, int source) {
  if (source < 0) source = row;
  const int columns = wanted.columns;
  if (columns == 0) return;
  const FrameCell* cells = &wanted.At(source, 0);
  FrameCell* shown = &shown_.At(row, 0);
  // The blank end of the row, in one background, may be erased at once:
  // it starts at `tail`; some of its cells change.
  const FrameCell& last = cells[columns - 1];
  int tail = columns;
  int changed_in_tail = 0;
  int first_changed_in_tail = -1;
  int last_changed_in_tail = -1;
  if (IsBlank(last)) {
    // Each cell of it looks as `last` does; most of what is shown there is
    // one cell again and again.
    const FrameCell shown_last = shown[columns - 1];
    const bool last_alike = LooksAlike(last, shown_last);
    // From `uniform` on, the frame's cells are all `last` and the shown ones
    // all `shown_last`.
    const int uniform = std::max(wanted.same_from.empty() ? columns - 1 : wanted.same_from[source],
                                 shown_.same_from[row]);
    tail = uniform;
    if (!last_alike) {
      changed_in_tail = columns - uniform;
      first_changed_in_tail = uniform;
      last_changed_in_tail = columns - 1;
    }
    while (tail > 0 && IsBlank(cells[tail - 1]) &&
           cells[tail - 1].look.background == last.look.background) {
      --tail;
      if (std::memcmp(&shown[tail], &shown_last, sizeof(FrameCell)) == 0
              ? last_alike
              : LooksAlike(last, shown[tail]))
        continue;
      if (last_changed_in_tail < 0) last_changed_in_tail = tail;
      first_changed_in_tail = tail;
      ++changed_in_tail;
    }
  }
  const bool can_erase = abilities_.erase_in_colour || last.look.background == DefaultColour;
  const bool erase = can_erase && changed_in_tail >= kShortestErase;
  // The cells written one by one lie from `first` to before `stop`.
  int stop = changed_in_tail > 0 && !erase ? last_changed_in_tail + 1 : tail;
  while (stop > 0 && LooksAlike(cells[stop - 1], shown[stop - 1])) --stop;
  int first = 0;
  while (first < stop && LooksAlike(cells[first], shown[first])) ++first;
  int& shown_same_from = shown_.same_from[row];
  if (first < stop) shown_same_from = std::max(shown_same_from, std::min(stop, columns - 1));
  for (int column = first; column < stop; ++column) {
    const FrameCell& cell = cells[column];
    if (LooksAlike(cell, shown[column])) continue;
    if (row_ == row && column_ >= 0 && column > column_ && column - column_ <= kLongestRewrite) {
      // The cells since the last one written look alike already: writing
      // them again costs less than a move, where the pen draws them as they are.
      bool rewrite = true;
      for (int k = column_; k < column && rewrite; ++k)
        rewrite = cells[k].glyph < 0x80 && InPen(cells[k]);
      if (rewrite) {
        for (int k = column_; k < column; ++k) out.push_back(static_cast<char>(cells[k].glyph));
        column_ = column;
      }
    }
    if (row_ != row || column_ != column) MoveTo(out, wanted, row, column, source);
    int run = 1;
    if (abilities_.repeat) {
      while (column + run < stop && LooksAlike(cells[column + run], cell)) ++run;
      // Repeating pays when the characters it stands for cost more than it.
      if ((run - 1) * Utf8Length(cell.glyph) <= 3 + Digits(run - 1)) run = 1;
    }
    if (run == 1 && InPen(cell) && cell.glyph < 0x80) {
      // The common case, kept short: a character the pen draws as it is.
      out.push_back(static_cast<char>(cell.glyph));
      shown[column] = {cell.glyph, pen_};
      if (++column_ == columns) column_ = -1;
      continue;
    }
    Put(out, cell, run);
    column += run - 1;
  }
  if (erase) {
    MoveTo(out, wanted, row, first_changed_in_tail, source);
    SetLook(out, last.look, true);
    out += "\x1b[K";
    const FrameCell erased = ErasedCell();
    for (int column = first_changed_in_tail; column < columns; ++column) shown[column] = erased;
    shown_same_from = first_changed_in_tail;
  }
}

void ScreenPainter::MoveTo(std::string& out, const Frame& wanted, int row, int column, int source) {
  if (source < 0) source = row;
  if (row_ == row && column_ == column) return;
  if (row_ == row && column_ >= 0 && column > column_ && column - column_ <= kLongestRewrite) {
    // Writing the cells between again costs less than a jump, if the pen
    // draws them as they are.
    bool rewrite = true;
    for (int k = column_; k < column && rewrite; ++k) {
      const FrameCell& cell = wanted.At(source, k);
      FrameCell drawn = cell;
      drawn.look = pen_;  // a blank shows the pen's background
      rewrite = LooksAlike(cell, shown_.At(row, k)) && LooksAlike(drawn, cell) && cell.glyph < 0x80;
    }
    if (rewrite) {
      for (int k = column_; k < column; ++k)
        out.push_back(static_cast<char>(wanted.At(source, k).glyph));
      column_ = column;
      return;
    }
  }
  if (row_ == row && column == 0) {
    out += '\r';
  } else if (row_ >= 0 && row > row_ && row - row_ <= 2 && column == 0) {
    out += '\r';
    out.append(static_cast<std::size_t>(row - row_), '\n');
  } else if (row_ == row && column_ >= 0 && column > column_) {
    AppendNumberAndFinal(out, column - column_, 'C');
  } else if (row_ == row && column_ >= 0 && column_ - column <= kLongestRewrite) {
    out.append(static_cast<std::size_t>(column_ - column), '\b');
  } else if (row_ == row && abilities_.column_move) {
    AppendNumberAndFinal(out, column + 1, 'G');
  } else if (column == 0) {
    AppendNumberAndFinal(out, row + 1, 'H');
  } else {
    AppendTwoNumbersAndFinal(out, row + 1, column + 1, 'H');
  }
  row_ = row;
  column_ = column;
}

bool ScreenPainter::InPen(const FrameCell& cell) const {
  return IsBlank(cell) ? cell.look.background == pen_.background : cell.look == pen_;
}

void ScreenPainter::SetLook(std::string& out, const CellLook& look, bool blank) {
  CellLook target = look;
  if (blank) {
    target = pen_;
    target.background = look.background;
  }
  if (target == pen_) return;
  out += "\x1b[";
  const std::size_t start = out.size();
  const auto separate = [&out, start] {
    if (out.size() > start) out += ';';
  };
  CellLook from = pen_;
  if ((pen_.bold && !target.bold) || (pen_.blink && !target.blink)) {
    out += '0';
    from = kTerminalDefault;
  }
  if (target.bold && !from.bold) separate(), out += '1';
  if (target.blink && !from.blink) separate(), out += '5';
  if (target.foreground != from.foreground)
    separate(), AppendColour(out, target.foreground, 30, 90, 39);
  if (target.background != from.background)
    separate(), AppendColour(out, target.background, 40, 100, 49);
  out += 'm';
  pen_ = target;
}

void ScreenPainter::Put(std::string& out, const FrameCell& cell, int count) {
  const bool blank = IsBlank(cell);
  if (!InPen(cell)) SetLook(out, cell.look, blank);
  if (cell.glyph < 0x80) {
    out.push_back(static_cast<char>(cell.glyph));
  } else {
    AppendUtf8(out, cell.glyph);
  }
  if (count > 1) AppendNumberAndFinal(out, count - 1, 'b');
  FrameCell drawn = cell;
  drawn.look =
      blank ? CellLook{pen_.foreground, cell.look.background, pen_.bold, pen_.blink} : pen_;
  std::fill_n(&shown_.At(row_, column_), count, drawn);
  column_ += count;
  // The cursor then waits at the row's end, where only CR and cursor moves
  // take it on the same way in every terminal.
  if (column_ == shown_.columns) column_ = -1;
}

FrameCell ScreenPainter::ErasedCell() const {
  return {U' ',
          {pen_.foreground, abilities_.erase_in_colour ? pen_.background : DefaultColour, false,
           false}};
}

}  // namespace fablemoor
