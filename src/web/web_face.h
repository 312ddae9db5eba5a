// The browser face: shows its screen in the page and takes the page's keys.
// Waiting for a key suspends the program and hands control back to the page
// until a key comes, so the page stays responsive and idle meanwhile. What is
// shown also goes, as plain text lines, to the page's live region at each
// wait for a key, so that a screen reader reads each turn's reply; notes go
// beside the screen, where the terminal player writes to standard error.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/face.h"
#include "console/screen_console.h"
#include "console/transcript_console.h"

namespace fablemoor {

class WebFace : public ScreenFace {
 public:
  WebFace();

  // The screen's console, also writing what is shown for the live region.
  Console& GameConsole() override { return announced_; }
  // All bring the page up to date with the screen first.
  int ReadKey() override;
  std::optional<int> PollKey() override;
  std::optional<int> ReadKeyFor(std::chrono::milliseconds limit) override;
  // Draws the screen in the page now, after handing it the rows that left
  // the screen since it last heard (for paging back and the text view).
  void Present() override;
  // Waits until the page has written the adventure's file (or found none).
  void AwaitAdventure() override;
  void Note(const std::string& text) override;
  // The page's Undo button; its check box shows the dead-end warning's setting.
  std::string UndoKeyName() const override { return "the Undo button"; }
  void DeadEndWarningsSet(bool on) override;

  // Hands the page what was shown since the last wait for a key; a wait does
  // this itself, the end of the program calls it for the last words.
  void Announce();

 private:
  void SendScrolledRows();

  std::ostringstream shown_text_;
  TranscriptConsole announced_{ScreenFace::GameConsole(), shown_text_};
  // Character, foreground and background of each cell, row by row.
  std::array<std::uint8_t, ScreenRows * ScreenColumns * 3> cells_{};
  // The newest row of the screen's history the page has, and what it held.
  // A deque's rows stay where they are while rows come and go at its ends, so
  // that row is found again by its address, however full the history is.
  const ScreenRow* last_sent_row_ = nullptr;
  ScreenRow last_sent_cells_{};
  std::vector<std::uint8_t> scrolled_;
};

// Tells the page the glyph of each of the 256 character codes, once.
void SendGlyphsToPage();

}  // namespace fablemoor
