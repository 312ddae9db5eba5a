/*
 * Checks how character codes become glyphs and how glyphs become bytes for a terminal. A table
 * written out as one string of 256 characters, indexed by code, serves as the reference for both
 * glyph functions. The UTF-8 encoder is tested apart from them, at the limits of each encoded
 * length.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace fablemoor {
namespace {

// The whole PC character set, sixteen codes a row; code 0 shows as a blank and
// code 255 as a no-break space.
constexpr std::u32string_view kPcCharacterSet =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"        //   0.. 15
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"        //  16.. 31
    U" !\"#$%&'()*+,-./"       //  32.. 47
    U"0123456789:;<=>?"        //  48.. 63
    U"@ABCDEFGHIJKLMNO"        //  64.. 79
    U"PQRSTUVWXYZ[\\]^_"       //  80.. 95
    U"`abcdefghijklmno"        //  96..111
    U"pqrstuvwxyz{|}~⌂"        // 112..127
    U"ÇüéâäàåçêëèïîìÄÅ"        // 128..143
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"        // 144..159
    U"áíóúñÑªº¿⌐¬½¼¡«»"        // 160..175
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"        // 176..191
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"        // 192..207
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"        // 208..223
    U"αßΓπΣσµτΦΘΩδ∞φε∩"        // 224..239
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";  // 240..255

TEST(Cp437Glyph, ShowsThePcCharacterSet) {
  // The string is indexed by code, so a missing or extra character would shift every entry after
  // it. The size is checked before the first lookup.
  ASSERT_EQ(kPcCharacterSet.size(), 256u);
  for (int code = 0; code <= 255; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(code)),
              kPcCharacterSet[static_cast<std::size_t>(code)]);
  }
}

TEST(Cp437Glyph, EveryCodeHasItsOwnPrintableGlyph) {
  // A slipped entry in the tables would repeat a glyph; a control character
  // would move the terminal's cursor instead of showing a cell.
  std::set<char32_t> seen;
  // Starts at 1 because code 0 shows as a blank, the same glyph as code 32.
  for (int code = 1; code <= 255; ++code) {
    SCOPED_TRACE(code);
    const char32_t glyph = Cp437Glyph(static_cast<unsigned char>(code));
    EXPECT_TRUE(seen.insert(glyph).second);
    EXPECT_GE(glyph, U' ');
    // 0x7F to 0x9F are DEL and the second block of control characters. The no-break space of code
    // 255, 0xA0, lies just past them.
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0);
  }
}

TEST(Cp437TerminalGlyph, WithoutUnicodeShowsOnlyPrintableAscii) {
  // 32 + 95 + 129 = 256: codes 32 to 126 stay themselves and the others become question marks.
  // Code 127 is among the latter, since its glyph is not ASCII.
  const std::u32string ascii_only = std::u32string(32, U'?') +
                                    std::u32string(kPcCharacterSet.substr(32, 95)) +
                                    std::u32string(129, U'?');
  ASSERT_EQ(ascii_only.substr(32, 3), U" !\"");
  ASSERT_EQ(ascii_only.substr(124, 4), U"|}~?");
  for (int code = 0; code <= 255; ++code) {
    SCOPED_TRACE(code);
    const auto byte = static_cast<unsigned char>(code);
    EXPECT_EQ(TerminalGlyph(byte, false), ascii_only[static_cast<std::size_t>(code)]);
    EXPECT_EQ(TerminalGlyph(byte, true), kPcCharacterSet[static_cast<std::size_t>(code)]);
  }
}

TEST(AppendUtf8, EachLengthUpToTheLastCharacterItHolds) {
  // Each pair sits where the length changes: 0x7F is the last one-byte character, 0x7FF the last
  // of two bytes, 0xFFFF of three and 0x10FFFF of four. In between, 0x2302 splits into the bits
  // 0010, 001100 and 000010, giving e2 8c 82.
  const std::pair<char32_t, std::string> cases[] = {
      {U'\u007F', "\x7f"},
      {U'\u0080', "\xc2\x80"},
      {U'\u07FF', "\xdf\xbf"},
      {U'\u0800', "\xe0\xa0\x80"},
      {U'\u2302', "\xe2\x8c\x82"},
      {U'\uFFFF', "\xef\xbf\xbf"},
      {U'\U00010000', "\xf0\x90\x80\x80"},
      {U'\U0010FFFF', "\xf4\x8f\xbf\xbf"},
  };
  for (const auto& [character, bytes] : cases) {
    SCOPED_TRACE(static_cast<unsigned>(character));
    // The text already there must survive, as the function appends.
    std::string out = "<";
    AppendUtf8(out, character);
    EXPECT_EQ(out, "<" + bytes);
  }
}

}  // namespace
}  // namespace fablemoor
