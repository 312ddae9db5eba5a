// Works out the bytes that bring a terminal from the frame it shows to the
// next one: only the cells of the rows that changed, a colour or attribute
// only where the look changes, the terminal's own scrolling where the screen
// scrolled, line erasing for blank row ends and repeating for runs of one
// character. It speaks the ANSI (ECMA-48) sequences that terminal emulators
// share, each only where the terminal's description offers it; the face
// writes what it returns.
#pragma once

#include <string>

#include "terminal/terminal_view.h"

namespace fablemoor {

// What the terminal does beyond cursor addressing (CSI row;column H), colours
// (SGR), erasing a row's end (CSI K) or the screen (CSI 2 J), carriage return,
// line feed and backspace, which every terminal the face plays in has.
struct TerminalAbilities {
  // Erased and scrolled-in cells take the current background colour (bce);
  // else the terminal's own.
  bool erase_in_colour = true;
  bool scroll_region = true;        // CSI top;bottom r (csr)
  bool insert_delete_lines = true;  // CSI n L and CSI n M (il, dl)
  bool repeat = false;              // CSI n b repeats the character just written (rep)
  bool column_move = true;          // CSI n G (hpa)
  bool operator==(const TerminalAbilities&) const = default;
};

class ScreenPainter {
 public:
  explicit ScreenPainter(const TerminalAbilities& abilities = {}) : abilities_(abilities) {}

  // The bytes that show `wanted`; afterwards the painter takes it as shown.
  std::string Paint(const Frame& wanted);
  // What the terminal shows is no longer known (after a resize or a resume):
  // the next Paint clears it and draws everything.
  void Forget() { known_ = false; }

 private:
  void Start(std::string& out, const Frame& wanted);
  // The scroll of the band that leaves the most rows right, for a frame that
  // says nothing of what changed.
  int BestScroll(const Frame& wanted) const;
  // Scrolls the band up by `by` rows (fewer than its rows).
  void ScrollBand(std::string& out, const Frame& wanted, int by);
  // Paints the terminal's row `row` as the frame's row `source` (-1: the same).
  void PaintRow(std::string& out, const Frame& wanted, int row, int source = -1);
  void MoveTo(std::string& out, const Frame& wanted, int row, int column, int source = -1);
  // Moves the rows from `top` to `bottom` of what is shown up by `by`.
  void ShiftShownUp(int top, int bottom, int by);
  // Whether the pen draws `cell` as it is: for a blank only its background matters.
  bool InPen(const FrameCell& cell) const;
  // Makes the pen draw `look`; for a blank cell only its background matters.
  void SetLook(std::string& out, const CellLook& look, bool blank);
  // Writes one cell at the cursor, or `count` alike cells from it.
  void Put(std::string& out, const FrameCell& cell, int count = 1);
  // A blank cell in the colour that erasing with the current pen leaves.
  FrameCell ErasedCell() const;

  TerminalAbilities abilities_;
  bool known_ = false;
  Frame shown_;
  CellLook pen_;
  int row_ = -1;  // the terminal's cursor, -1 when not known
  int column_ = -1;
  int cursor_visible_ = -1;  // -1 not known
};

}  // namespace fablemoor
