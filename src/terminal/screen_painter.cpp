/*
 * Turns a wanted frame into the terminal bytes that change the screen from what it shows now.
 * Paint clears the screen when its contents are unknown or the size differs, scrolls the band if
 * that saves rows, repaints the cells that still differ and places the cursor last. The members
 * shown_, pen_, row_ and column_ model the terminal and change as the bytes are made, so each
 * returned string must reach the terminal whole and in order. A step that writes bytes without
 * updating this model would spoil later frames.
 */
#include "terminal/screen_painter.h"

#include <algorithm>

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
  if (a.glyph != b.glyph) return false;
  if (IsBlank(a)) return a.look.background == b.look.background;
  return a.look == b.look;
}

// Both frames must have the same number of columns; Paint sees to that by starting afresh when the
// size changes.
bool RowsLookAlike(const Frame& a, int row_a, const Frame& b, int row_b) {
  for (int column = 0; column < a.columns; ++column)
    if (!LooksAlike(a.At(row_a, column), b.At(row_b, column))) return false;
  return true;
}

void AppendColour(std::string& params, int colour, int dark_base, int bright_base, int reset) {
  if (!params.empty()) params += ';';
  // The default is tested before the ranges because it has its own code, 39 or 49. Otherwise
  // foreground 4 gives 30 + 4 = 34 and foreground 12 gives 90 + 12 - 8 = 94.
  if (colour == DefaultColour) {
    params += std::to_string(reset);
  } else if (colour < 8) {
    params += std::to_string(dark_base + colour);
  } else {
    params += std::to_string(bright_base + colour - 8);
  }
}

void AppendNumberAndFinal(std::string& out, int number, char final) {
  out += "\x1b[";
  out += std::to_string(number);
  out += final;
}

}  // namespace

std::string ScreenPainter::Paint(const Frame& wanted) {
  std::string out;
  if (!known_ || shown_.rows != wanted.rows || shown_.columns != wanted.columns) Start(out, wanted);
  ScrollBand(out, wanted);
  for (int row = 0; row < wanted.rows; ++row) PaintRow(out, wanted, row);
  // The cursor comes after the rows, since painting them moves it.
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
  // The next ScrollBand compares the band with these and does not scroll if it has moved or
  // changed height.
  shown_.band_top = wanted.band_top;
  shown_.band_rows = wanted.band_rows;
  return out;
}

void ScreenPainter::Start(std::string& out, const Frame& wanted) {
  out += "\x1b[0m\x1b[H\x1b[2J";
  pen_ = kTerminalDefault;
  row_ = 0;
  column_ = 0;
  // -1 means unknown, so the next Paint sends the show or hide code whichever it needs.
  cursor_visible_ = -1;
  shown_ = Frame(wanted.rows, wanted.columns, FrameCell{});
  shown_.band_top = wanted.band_top;
  shown_.band_rows = wanted.band_rows;
  known_ = true;
}

void ScreenPainter::ScrollBand(std::string& out, const Frame& wanted) {
  const int top = wanted.band_top;
  const int rows = wanted.band_rows;
  if (rows < 2 || top != shown_.band_top || rows != shown_.band_rows) return;
  const int bottom = top + rows - 1;
  std::vector<bool> alike(static_cast<std::size_t>(rows));
  bool all_alike = true;
  for (int k = 0; k < rows; ++k) {
    alike[k] = RowsLookAlike(wanted, top + k, shown_, top + k);
    all_alike = all_alike && alike[k];
  }
  if (all_alike) return;
  // The scroll that leaves the most rows right that were not right already.
  int best = 0;
  int best_gain = 0;
  // If A B C D E is shown and B C D E F wanted, a scroll by 1 puts four rows right that were
  // wrong, a gain of 4. The strict comparison below keeps the smaller scroll on a tie.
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
  if (best == 0) return;
  const bool whole_terminal = top == 0 && rows == wanted.rows;
  if (whole_terminal) {
    // As a line-by-line program would: each new row is written at the bottom
    // as it comes in, so no move is needed to reach it afterwards.
    for (int step = 0; step < best; ++step) {
      // With bottom 23 and best 2 the sources are 22 and 23: row 22 is painted at the bottom, and
      // the second scroll lifts it to its place.
      const int source = bottom - best + 1 + step;
      SetLook(out, wanted.At(source, wanted.columns - 1).look, true);
      if (row_ != bottom) MoveTo(out, wanted, bottom, 0);
      out += '\n';
      ShiftShownUp(top, bottom, wanted.columns);
      PaintRow(out, wanted, bottom, source);
    }
    return;
  }
  {
    // Rows scroll in blank in the pen's background: the one the bottom row wants.
    SetLook(out, wanted.At(bottom, wanted.columns / 2).look, true);
    // Terminal rows count from 1, frame rows from 0. Line feeds at the bottom of this region
    // scroll the band and leave the rows outside it alone.
    out += "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
    out += "\x1b[" + std::to_string(bottom + 1) + "H";
    out.append(static_cast<std::size_t>(best), '\n');
    out += "\x1b[r";  // the whole terminal again; the cursor goes home
    row_ = 0;
    column_ = 0;
  }
  for (int step = 0; step < best; ++step) ShiftShownUp(top, bottom, wanted.columns);
}

// Call this after SetLook has set the pen for the scroll, because ErasedCell takes the incoming
// row's colours from the pen. Going from top to bottom reads each row before it is overwritten.
void ScreenPainter::ShiftShownUp(int top, int bottom, int columns) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = 0; column < columns; ++column)
      shown_.At(row, column) = row < bottom ? shown_.At(row + 1, column) : ErasedCell();
  }
}

void ScreenPainter::PaintRow(std::string& out, const Frame& wanted, int row, int source) {
  // The source differs from the row while the whole terminal scrolls: the cells wanted for one row
  // are then drawn at another.
  if (source < 0) source = row;
  const int columns = wanted.columns;
  if (columns == 0) return;
  // The blank end of the row, in one background, may be erased at once.
  const FrameCell& last = wanted.At(source, columns - 1);
  int tail = columns;
  while (tail > 0 && IsBlank(wanted.At(source, tail - 1)) &&
         wanted.At(source, tail - 1).look.background == last.look.background)
    --tail;
  int first_changed_in_tail = -1;
  int changed_in_tail = 0;
  for (int column = tail; column < columns; ++column) {
    if (LooksAlike(wanted.At(source, column), shown_.At(row, column))) continue;
    if (first_changed_in_tail < 0) first_changed_in_tail = column;
    ++changed_in_tail;
  }
  // Without erasing in colour, an erased end shows the default background, so a coloured end has
  // to be written as blanks.
  const bool can_erase = erase_in_colour_ || last.look.background == DefaultColour;
  const bool erase = can_erase && changed_in_tail >= kShortestErase;
  const int end = erase ? tail : columns;
  for (int column = 0; column < end; ++column) {
    const FrameCell& cell = wanted.At(source, column);
    if (LooksAlike(cell, shown_.At(row, column))) continue;
    MoveTo(out, wanted, row, column, source);
    Put(out, cell);
  }
  if (erase) {
    // Erasing starts at the first changed cell, not at the tail, so matching blanks before it are
    // left as they are.
    MoveTo(out, wanted, row, first_changed_in_tail, source);
    SetLook(out, last.look, true);
    out += "\x1b[K";
    for (int column = first_changed_in_tail; column < columns; ++column)
      shown_.At(row, column) = ErasedCell();
  }
}

void ScreenPainter::MoveTo(std::string& out, const Frame& wanted, int row, int column, int source) {
  if (source < 0) source = row;
  // A column of -1, left by Put at a row's end, equals no real column and fails the tests for
  // relative moves below, so the cursor is placed by CR or by an absolute move.
  if (row_ == row && column_ == column) return;
  if (row_ == row && column_ >= 0 && column > column_ && column - column_ <= kLongestRewrite) {
    // Writing the cells between again costs less than a jump, if the pen
    // draws them as they are.
    bool rewrite = true;
    for (int k = column_; k < column && rewrite; ++k) {
      const FrameCell& cell = wanted.At(source, k);
      FrameCell drawn = cell;
      drawn.look = pen_;  // a blank shows the pen's background
      // The glyph must be ASCII so that each cell costs one byte; three cells then take 3 bytes,
      // against 4 for ESC [ 3 C.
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
  } else if (column == 0) {
    AppendNumberAndFinal(out, row + 1, 'H');
  } else {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  }
  row_ = row;
  column_ = column;
}

void ScreenPainter::SetLook(std::string& out, const CellLook& look, bool blank) {
  CellLook target = look;
  if (blank) {
    // A blank takes just the background and leaves the pen's foreground, bold and blink, which
    // saves codes between words.
    target = pen_;
    target.background = look.background;
  }
  if (target == pen_) return;
  std::string params;
  CellLook from = pen_;
  // Bold and blink are turned off by a full reset, which also drops the colours. Comparing with
  // the default from then on sends them again: from bold 7 on 4 to plain 7 on 4 gives 0;37;44.
  if ((pen_.bold && !target.bold) || (pen_.blink && !target.blink)) {
    params = "0";
    from = kTerminalDefault;
  }
  if (target.bold && !from.bold) params += params.empty() ? "1" : ";1";
  if (target.blink && !from.blink) params += params.empty() ? "5" : ";5";
  if (target.foreground != from.foreground) AppendColour(params, target.foreground, 30, 90, 39);
  if (target.background != from.background) AppendColour(params, target.background, 40, 100, 49);
  out += "\x1b[" + params + "m";
  pen_ = target;
}

// MoveTo must have put the cursor on the cell first, since the model is updated at row_ and
// column_.
void ScreenPainter::Put(std::string& out, const FrameCell& cell) {
  SetLook(out, cell.look, IsBlank(cell));
  AppendUtf8(out, cell.glyph);
  FrameCell& shown = shown_.At(row_, column_);
  shown = cell;
  shown.look =
      IsBlank(cell) ? CellLook{pen_.foreground, cell.look.background, pen_.bold, pen_.blink} : pen_;
  // The cursor then waits at the row's end, where only CR and cursor moves
  // take it on the same way in every terminal.
  if (++column_ == shown_.columns) column_ = -1;
}

FrameCell ScreenPainter::ErasedCell() const {
  // If erasing does not take the pen's colour, the default background is recorded, and PaintRow
  // then sees coloured blanks as still to be drawn.
  return {U' ',
          {pen_.foreground, erase_in_colour_ ? pen_.background : DefaultColour, false, false}};
}

}  // namespace fablemoor
