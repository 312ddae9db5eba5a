// What the terminal face shows, worked out without a terminal: the frame of
// glyphs and looks for a terminal of a given size (the screen centred in its
// border, the rows of it that fit, the pages of rows that scrolled away, or
// the notice for a terminal too small), composed whole or, frame after frame,
// only where the screen changed; and the text the program leaves in the
// terminal when it ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/virtual_screen.h"
#include "terminal/terminal_layout.h"

namespace fablemoor {

struct FrameCell {
  char32_t glyph = U' ';
  CellLook look{DefaultColour, DefaultColour, false, false};
  bool operator==(const FrameCell&) const = default;
};
static_assert(sizeof(FrameCell) == 8, "a cell compares as one word");

// A terminal's worth of cells, row by row from 0, and where its cursor goes.
struct Frame {
  Frame() = default;
  Frame(int frame_rows, int frame_columns, const FrameCell& fill)
      : rows(frame_rows),
        columns(frame_columns),
        cells(static_cast<std::size_t>(frame_rows) * frame_columns, fill),
        row_start(static_cast<std::size_t>(frame_rows)) {
    for (int row = 0; row < rows; ++row)
      row_start[row] = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
  }
  FrameCell& At(int row, int column) { return cells[row_start[row] + column]; }
  const FrameCell& At(int row, int column) const { return cells[row_start[row] + column]; }
  // Moves the rows from `top + by` to `bottom` up to `top` and fills the `by`
  // rows left at the bottom with `fill` (or leaves them as they were); the
  // cells of the rows that move stay where they are stored. What is known of
  // the rows' ends moves with them.
  void ScrollUp(int top, int bottom, int by, const FrameCell* fill);

  int rows = 0;
  int columns = 0;
  std::vector<FrameCell> cells;        // in no particular order of rows
  std::vector<std::size_t> row_start;  // where each row's cells begin in `cells`
  // For each row, when known: the column from which its cells are all the
  // same as its last one (a row's blank end). Empty when nothing is known.
  std::vector<int> same_from;
  bool cursor_shown = false;
  int cursor_row = 0;
  int cursor_column = 0;
  // The terminal rows that show screen rows, which scroll as the screen does.
  int band_top = 0;
  int band_rows = 0;
  // What changed since the frame composed before this one. Unless `whole`,
  // the frame is that one with its band scrolled up by `scrolled` rows (fewer
  // than the band's) and then the rows marked in `changed` (one flag a row)
  // composed again; a painter that showed that frame need look at no other.
  bool whole = true;
  int scrolled = 0;
  std::vector<char> changed;
};

// How the terminal shows the screen's codes: the number of colours it takes
// (0 for none) and the glyph for each of the 256 characters.
struct Palette {
  int colours = 0;
  std::array<char32_t, 256> glyphs{};
};

// Which part of the screen and its past the terminal shows.
struct ViewState {
  int top = 1;   // the first screen row shown (2 while play scrolls in 24 rows)
  int back = 0;  // rows paged back from the live screen; 0 shows the live screen
};

// The first screen row shown when `shown_rows` rows fit: it moves only as far
// as it must for the cursor's row to stay in sight.
int ViewportTop(int shown_rows, int cursor_row, int previous_top);

// Rows back after paging once up (`direction` 1) or down (-1): a page is the
// rows shown less two, and paging never passes the oldest row kept or the
// live screen.
int PageBack(const ViewState& view, int direction, int shown_rows, int history_rows);

// The frame for a terminal of `rows` by `columns`. Updates `view.top` to follow
// the cursor and cuts `view.back` to the rows there are.
Frame ComposeFrame(const VirtualScreen& screen, const Palette& palette, int rows, int columns,
                   ViewState& view);

// Composes the frames of one screen for one terminal one after another, as
// ComposeFrame does, but once it has composed a frame of the live screen it
// composes only the rows the screen changed since (its row marks), moves the
// rest as the screen scrolled, and says so in the frame. The screen and the
// palette must stay the same ones.
class FrameComposer {
 public:
  // The frame for now; it stays valid until the next call.
  const Frame& Compose(const VirtualScreen& screen, const Palette& palette, int rows, int columns,
                       ViewState& view);

 private:
  void Remember(const VirtualScreen& screen);

  Frame frame_;
  bool live_ = false;  // frame_ shows the live screen of the marks below
  int border_ = 0;
  int top_ = 1;
  std::array<std::uint64_t, ScreenRows> marks_{};
  std::uint64_t scrolls_ = 0;
  int colours_ = -1;
  std::array<FrameCell, 32 * 8> looks_{};  // by foreground * 8 + background
};

// The screen's rows as text (glyphs in UTF-8 when the palette has them),
// blanks at the ends of rows and the empty rows at the bottom left out, each
// row ending in a line feed.
std::string ScreenText(const VirtualScreen& screen, const Palette& palette);

}  // namespace fablemoor
