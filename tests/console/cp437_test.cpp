#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace fablemoor {
namespace {

TEST(Cp437Glyph, ShowsThePcCharacterSet) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {13, U'\u266A'},  {27, U'\u2190'},  {31, U'\u25BC'},
      {32, U' '},       {'A', U'A'},      {'~', U'~'},      {127, U'\u2302'}, {128, U'\u00C7'},
      {155, U'\u00A2'}, {176, U'\u2591'}, {179, U'\u2502'}, {196, U'\u2500'}, {201, U'\u2554'},
      {219, U'\u2588'}, {224, U'\u03B1'}, {225, U'\u00DF'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(c.code)), c.glyph);
  }
  for (int code = 32; code <= 126; ++code) {
    EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(code)), static_cast<char32_t>(code)) << code;
  }
}

TEST(Cp437Glyph, EveryCodeHasItsOwnPrintableGlyph) {
  // A slipped entry in the tables would repeat a glyph; a control character
  // would move the terminal's cursor instead of showing a cell.
  std::set<char32_t> seen;
  for (int code = 1; code <= 255; ++code) {
    SCOPED_TRACE(code);
    const char32_t glyph = Cp437Glyph(static_cast<unsigned char>(code));
    EXPECT_TRUE(seen.insert(glyph).second);
    EXPECT_GE(glyph, U' ');
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0);
  }
}

TEST(TerminalGlyph, WithoutUnicodeShowsOnlyPrintableAscii) {
  for (int code = 0; code <= 255; ++code) {
    SCOPED_TRACE(code);
    const auto byte = static_cast<unsigned char>(code);
    const char32_t expected = code >= 32 && code <= 126 ? static_cast<char32_t>(code) : U'?';
    EXPECT_EQ(TerminalGlyph(byte, false), expected);
    EXPECT_EQ(TerminalGlyph(byte, true), Cp437Glyph(byte));
  }
}

}  // namespace
}  // namespace fablemoor
