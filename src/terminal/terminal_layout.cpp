/*
 * Derives the place of the screen or of the notice from a terminal's size, and terminal colours
 * from PC ones; nothing is kept between calls, so the size may differ each time.
 */
#include "terminal/terminal_layout.h"

#include <algorithm>
#include <array>

#include "console/console.h"

namespace fablemoor {

namespace {

// The PC's dark colours (black, blue, green, cyan, red, magenta, brown, light
// grey) as the terminal numbers them.
constexpr std::array<int, 8> kTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

TerminalLayout LayOutScreen(int rows, int columns) {
  // The empty result has fits false and no rows, so callers test fits first. For 30 rows by 100
  // columns the result is top 2, left 10 and 25 rows.
  if (rows < MinimumTerminalRows || columns < ScreenColumns) return {};
  const int shown = std::min(rows, ScreenRows);
  return {true, (rows - shown) / 2, (columns - ScreenColumns) / 2, shown};
}

std::vector<NoticeLine> LayOutNotice(int rows, int columns) {
  const std::string size = "(now " + std::to_string(std::max(columns, 0)) + "x" +
                           std::to_string(std::max(rows, 0)) + ")";
  const std::array<std::string, 3> texts = {"Please enlarge the terminal", "to 80x24 or more",
                                            size};
  // In one or two rows the later texts are dropped, the size line first; zero or negative rows
  // give no lines.
  const int count = std::min(static_cast<int>(texts.size()), std::max(rows, 0));
  const int top = (rows - count) / 2;
  std::vector<NoticeLine> lines;
  for (int k = 0; k < count && columns > 0; ++k) {
    const int length = std::min(static_cast<int>(texts[k].size()), columns);
    lines.push_back({top + k, (columns - length) / 2, texts[k].substr(0, length)});
  }
  return lines;
}

CellLook LookOf(int foreground, int background, int colours) {
  const bool bright = (foreground & 8) != 0;
  const bool wide_palette = colours >= 16;
  CellLook look;
  // Foreground 12 has the bright bit, and 12 & 7 = 4 maps to 1: with 16 colours it becomes 9, with
  // 8 it stays 1 and is bold.
  look.foreground =
      static_cast<std::int8_t>(kTerminalColour[foreground & 7] + (bright && wide_palette ? 8 : 0));
  look.background = static_cast<std::int8_t>(kTerminalColour[background & 7] +
                                             ((background & 8) && wide_palette ? 8 : 0));
  look.bold = bright && !wide_palette;
  look.blink = (foreground & 16) != 0;
  if (colours == 0) {
    look.foreground = look.background = DefaultColour;
    look.bold = bright;
  }
  return look;
}

}  // namespace fablemoor
