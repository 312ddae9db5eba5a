// Stands in for Emscripten's header where the browser face is compiled for
// this machine, for its tests: each function of the page that the face
// declares with EM_JS or EM_ASYNC_JS becomes a call into the tests' model of
// the page (defined in tests/web/web_face_test.cpp). Only the page
// functions the face declares are known here; another one fails to compile.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fablemoor::fake_page {

void Present(const std::uint8_t* cells, int cursor_row, int cursor_column, int border);
void Scrolled(const std::uint8_t* cells, int rows);
void Announce(const char* text, std::size_t length);
void SetGlyphs(const std::uint32_t* glyphs);
int PollKey();
int NextKey(int limit);
void AwaitAdventure();
void Note(const char* text);
void Warnings(int on);

}  // namespace fablemoor::fake_page

// The page's JavaScript body is dropped; the function calls the model instead.
#define EM_JS(ret, name, params, ...) FABLEMOOR_FAKE_PAGE_##name static_assert(true)
#define EM_ASYNC_JS(ret, name, params, ...) FABLEMOOR_FAKE_PAGE_##name static_assert(true)

#define FABLEMOOR_FAKE_PAGE_PagePresent                                          \
  void PagePresent(const std::uint8_t* cells, int row, int column, int border) { \
    ::fablemoor::fake_page::Present(cells, row, column, border);                 \
  }
#define FABLEMOOR_FAKE_PAGE_PageScrolled                   \
  void PageScrolled(const std::uint8_t* cells, int rows) { \
    ::fablemoor::fake_page::Scrolled(cells, rows);         \
  }
#define FABLEMOOR_FAKE_PAGE_PageAnnounce                    \
  void PageAnnounce(const char* text, std::size_t length) { \
    ::fablemoor::fake_page::Announce(text, length);         \
  }
#define FABLEMOOR_FAKE_PAGE_PageGlyphs           \
  void PageGlyphs(const std::uint32_t* glyphs) { \
    ::fablemoor::fake_page::SetGlyphs(glyphs);   \
  }
#define FABLEMOOR_FAKE_PAGE_PagePollKey       \
  int PagePollKey() {                         \
    return ::fablemoor::fake_page::PollKey(); \
  }
#define FABLEMOOR_FAKE_PAGE_PageWaitKey            \
  int PageWaitKey(int limit) {                     \
    return ::fablemoor::fake_page::NextKey(limit); \
  }
#define FABLEMOOR_FAKE_PAGE_PageAwaitAdventure \
  void PageAwaitAdventure() {                  \
    ::fablemoor::fake_page::AwaitAdventure();  \
  }
#define FABLEMOOR_FAKE_PAGE_PageNote    \
  void PageNote(const char* text) {     \
    ::fablemoor::fake_page::Note(text); \
  }
#define FABLEMOOR_FAKE_PAGE_PageWarnings  \
  void PageWarnings(int on) {             \
    ::fablemoor::fake_page::Warnings(on); \
  }
