// Where and how the terminal face draws the 80x25 screen: its place in a
// terminal of any size, the notice for a terminal too small to hold it, and
// the terminal colours and attributes of a cell. Knows no terminal library.
#pragma once

#include <string>
#include <vector>

namespace fablemoor {

struct TerminalLayout {
  bool fits = false;  // the terminal holds the whole screen
  int top = 0;        // terminal row (from 0) of the screen's row 1
  int left = 0;       // terminal column (from 0) of the screen's column 1
  bool operator==(const TerminalLayout&) const = default;
};

// The screen centred in a terminal of `rows` by `columns` cells (an odd cell
// left over goes below and to the right).
TerminalLayout LayOutScreen(int rows, int columns);

struct NoticeLine {
  int row = 0;     // terminal row, from 0
  int column = 0;  // terminal column, from 0
  std::string text;
};

// The notice asking for a larger terminal, centred and cut to fit: only lines
// and characters that lie inside `rows` by `columns`.
std::vector<NoticeLine> LayOutNotice(int rows, int columns);

// A cell's colours as the terminal shows them. Colour numbers are the
// terminal's (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan,
// 7 white, 8..15 their bright forms).
struct CellLook {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const CellLook&) const = default;
};

// The look of a screen foreground 0..31 (16..31 blinking) on a background
// 0..15 (the border may be bright), both in the PC's order, on a terminal
// with `colours` colours. Below 16 colours a bright foreground is the bold
// form of its dark one and a bright background its dark one.
CellLook LookOf(int foreground, int background, int colours);

}  // namespace fablemoor
