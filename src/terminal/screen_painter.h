// Works out the bytes that bring a terminal from the frame it shows to the
// next one: only the cells that changed, a colour or attribute only where the
// look changes, the terminal's own scrolling where the screen scrolled, and
// line erasing for blank row ends. It speaks the ANSI (ECMA-48) sequences that
// terminal emulators share; the face writes what it returns.
#pragma once

#include <string>

#include "terminal/terminal_view.h"

namespace fablemoor {

class ScreenPainter {
 public:
  // `erase_in_colour`: the terminal fills erased and scrolled-in cells with
  // the current background colour, as most do; else with its own.
  explicit ScreenPainter(bool erase_in_colour) : erase_in_colour_(erase_in_colour) {}

  // The bytes that show `wanted`; afterwards the painter takes it as shown.
  std::string Paint(const Frame& wanted);
  // What the terminal shows is no longer known (after a resize or a resume):
  // the next Paint clears it and draws everything.
  void Forget() { known_ = false; }

 private:
  void Start(std::string& out, const Frame& wanted);
  void ScrollBand(std::string& out, const Frame& wanted);
  // Paints the terminal's row `row` as the frame's row `source` (-1: the same).
  void PaintRow(std::string& out, const Frame& wanted, int row, int source = -1);
  void MoveTo(std::string& out, const Frame& wanted, int row, int column, int source = -1);
  // Moves the rows from `top` to `bottom` of what is shown up by one.
  void ShiftShownUp(int top, int bottom, int columns);
  // Makes the pen draw `look`; for a blank cell only its background matters.
  void SetLook(std::string& out, const CellLook& look, bool blank);
  // Writes one cell at the cursor.
  void Put(std::string& out, const FrameCell& cell);
  // A blank cell in the colour that erasing with the current pen leaves.
  FrameCell ErasedCell() const;

  bool erase_in_colour_;
  bool known_ = false;
  Frame shown_;
  CellLook pen_;
  int row_ = -1;  // the terminal's cursor, -1 when not known
  int column_ = -1;
  int cursor_visible_ = -1;  // -1 not known
};

}  // namespace fablemoor
