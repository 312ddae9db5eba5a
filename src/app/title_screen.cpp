/*
 * Paints the title in layers, black screen, slanted pattern, blue box, then text, each overwriting
 * the one before, so the order of the calls matters.
 */
#include "app/title_screen.h"

#include <string>

namespace fablemoor {

namespace {

constexpr std::string_view kBanner = "FABLEMOORCRAFTER FABLEMOORCRAFTER FABLEMOORCRAFTER ";
constexpr int kBoxLeft = 23;
constexpr int kBoxWidth = 35;

void WriteBoxLine(Console& console, int row, std::string_view text) {
  console.MoveCursor(row, kBoxLeft);
  console.WriteItem(text);
  console.EndLine();
}

}  // namespace

void ShowTitleScreen(Console& console) {
  console.SetColour(15, 0, 0);
  console.ClearScreen();
  console.SetColour(8, 0);
  std::string pattern;
  // Row 25 reads characters 24 to 102, so at least 103 are needed; eight copies of 51 give 408.
  for (int copy = 0; copy < 8; ++copy) pattern += kBanner;
  // Each row starts one character further into the pattern and stops at column
  // 79, so row 25 never scrolls and column 80 stays black.
  for (int row = 1; row <= ScreenRows; ++row) {
    console.MoveCursor(row, 1);
    console.WriteItem(std::string_view(pattern).substr(static_cast<std::size_t>(row - 1), 79));
  }
  console.SetColour(15, 1);
  // Fills rows 8 to 17 with blue; shorter texts, such as the one on row 14, rely on this for the
  // rest of their width.
  for (int k = 1; k <= 10; ++k) WriteBoxLine(console, k + 7, std::string(kBoxWidth, ' '));
  WriteBoxLine(console, 9, " This adventure was written using  ");
  WriteBoxLine(console, 10, " the adventure development package ");
  WriteBoxLine(console, 12, "  F A B L E M O O R C R A F T E R  ");
  // 31 is white (15) plus 16 for blinking; the blue background stays in force.
  console.SetColour(31);
  WriteBoxLine(console, 14, "              Loading");
  console.SetColour(15);
  WriteBoxLine(console, 16, "    A Fablemoor text adventure");
}

}  // namespace fablemoor
