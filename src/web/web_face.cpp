/*
 * Carries the screen, the shown text and the keys between the program and the page's script.
 * Present sends newly scrolled rows first, then the cells with cursor and border; the two waiting
 * reads also announce the gathered text before they suspend. The page's functions get addresses in
 * the program's memory and read the bytes there.
 */
#include "web/web_face.h"

#include <emscripten.h>

#include <climits>
#include <string>

#include "console/cp437.h"

namespace fablemoor {

namespace {

// The page's side of the face, in src/web/page/fablemoor-page.js.
EM_JS(void, PagePresent, (const std::uint8_t* cells, int cursor_row, int cursor_column, int border),
      {
        Module.fablemoorPage.present(HEAPU8.subarray(cells, cells + 6000), cursor_row,
                                     cursor_column, border);
      });
EM_JS(void, PageScrolled, (const std::uint8_t* cells, int rows),
      { Module.fablemoorPage.scrolled(HEAPU8.subarray(cells, cells + rows * 240), rows); });
EM_JS(void, PageAnnounce, (const char* text, std::size_t length),
      { Module.fablemoorPage.announce(HEAPU8.slice(text, text + length)); });
// HEAPU32 is indexed in 4-byte words, hence the shift: byte address 4096 is index 1024. The slice
// makes a copy, which outlives the caller's local array.
EM_JS(void, PageGlyphs, (const std::uint32_t* glyphs),
      { Module.fablemoorPage.setGlyphs(HEAPU32.slice(glyphs >> 2, (glyphs >> 2) + 256)); });
EM_JS(int, PagePollKey, (), { return Module.fablemoorPage.pollKey(); });
// The next key; with a limit of 0 or more milliseconds, -1 when none came in time.
EM_ASYNC_JS(int, PageWaitKey, (int limit), { return await Module.fablemoorPage.nextKey(limit); });
// Resolves once the page has written the adventure's file (or found none).
EM_ASYNC_JS(void, PageAwaitAdventure, (), { await Module.fablemoorPage.adventureReady; });
EM_JS(void, PageNote, (const char* text), { Module.fablemoorPage.note(UTF8ToString(text)); });
EM_JS(void, PageWarnings, (int on), { Module.fablemoorPage.warnings(Boolean(on)); });

// The page functions above spell 6000 and 240 as plain numbers; these checks stop the build if the
// screen's size changes. 80 columns of 3 bytes make 240, and 25 such rows make 6000.
static_assert(ScreenRows * ScreenColumns * 3 == 6000);
static_assert(ScreenColumns * 3 == 240);

}  // namespace

WebFace::WebFace() = default;

void WebFace::AwaitAdventure() {
  // What was shown so far, the title, is a picture: it is not read out.
  shown_text_.str({});
  PageAwaitAdventure();
}

void WebFace::Note(const std::string& text) {
  PageNote(text.c_str());
}

void WebFace::DeadEndWarningsSet(bool on) {
  PageWarnings(on ? 1 : 0);
}

void WebFace::SendScrolledRows() {
  const auto& history = Screen().History();
  std::size_t first = 0;
  // Walks back from the newest row to the last one sent. With 5 rows kept and index 2 sent last,
  // first becomes 3 and rows 3 and 4 go out; if that row is not found, first stays 0 and the whole
  // history goes.
  for (std::size_t k = history.size(); k-- > 0 && last_sent_row_;) {
    // The cells are compared as well, since a new row may come to lie at a dropped row's address.
    if (&history[k] == last_sent_row_ && history[k] == last_sent_cells_) {
      first = k + 1;
      break;
    }
  }
  // Also covers an empty history, on which back() below must not be called.
  if (first == history.size()) return;
  scrolled_.clear();
  for (std::size_t k = first; k < history.size(); ++k) {
    for (const Cell& cell : history[k]) {
      scrolled_.push_back(cell.character);
      scrolled_.push_back(cell.foreground);
      scrolled_.push_back(cell.background);
    }
  }
  last_sent_row_ = &history.back();
  last_sent_cells_ = history.back();
  PageScrolled(scrolled_.data(), static_cast<int>(history.size() - first));
}

void WebFace::Present() {
  SendScrolledRows();
  std::size_t at = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell& cell = Screen().At(row, column);
      cells_[at++] = cell.character;
      cells_[at++] = cell.foreground;
      cells_[at++] = cell.background;
    }
  }
  PagePresent(cells_.data(), Screen().CursorRow(), Screen().CursorColumn(), Screen().Border());
}

void WebFace::Announce() {
  const std::string text = shown_text_.str();
  if (text.empty()) return;
  PageAnnounce(text.data(), text.size());
  shown_text_.str({});
}

int WebFace::ReadKey() {
  Present();
  Announce();
  return PageWaitKey(-1);
}

std::optional<int> WebFace::ReadKeyFor(std::chrono::milliseconds limit) {
  Present();
  Announce();
  const auto count = limit.count();
  // A negative limit would mean waiting without end, so it becomes 0; the upper cut keeps the
  // count within an int.
  const int key = PageWaitKey(count <= 0 ? 0 : count > INT_MAX ? INT_MAX : static_cast<int>(count));
  if (key < 0) return std::nullopt;
  return key;
}

// Does not announce: the text gathers until the next wait for a key.
std::optional<int> WebFace::PollKey() {
  Present();
  const int key = PagePollKey();
  if (key < 0) return std::nullopt;
  return key;
}

void SendGlyphsToPage() {
  std::array<std::uint32_t, 256> glyphs{};
  for (int code = 0; code < 256; ++code)
    glyphs[code] = Cp437Glyph(static_cast<unsigned char>(code));
  PageGlyphs(glyphs.data());
}

}  // namespace fablemoor
