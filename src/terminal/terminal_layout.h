// Where and how the terminal face draws the 80x25 screen: its place in a
// terminal of any size (a terminal of 24 rows shows 24 of them), the notice
// for a terminal too small, and the terminal colours and attributes of a
// cell. Knows no terminal library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"

namespace fablemoor {

// The fewest terminal rows that play: one screen row is then out of sight.
inline constexpr int MinimumTerminalRows = ScreenRows - 1;

struct TerminalLayout {
  bool fits = false;  // the terminal holds the screen's width and 24 rows or more
  int top = 0;        // terminal row (from 0) of the first screen row shown
  int left = 0;       // terminal column (from 0) of the screen's column 1
  int rows = 0;       // screen rows shown: 25, or 24 in a terminal of 24 rows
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
inline constexpr std::int8_t DefaultColour = -1;  // the terminal's own colour

struct CellLook {
  std::int8_t foreground = 7;
  std::int8_t background = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const CellLook&) const = default;
};

// The look of a screen foreground 0..31 (16..31 blinking) on a background
// 0..15 (the border may be bright), both in the PC's order, on a terminal
// with `colours` colours. Below 16 colours a bright foreground is the bold
// form of its dark one and a bright background its dark one; with no colours
// both are the terminal's own and a bright foreground is bold.
CellLook LookOf(int foreground, int background, int colours);

}  // namespace fablemoor
