// How the screen's single-byte characters look on a Unicode terminal: the
// glyphs of the PC character set (code page 437), control codes included.
#pragma once

#include <string>

namespace fablemoor {

// The Unicode character that shows `code`: 32..126 as themselves, 1..31 and
// 127 as the PC's symbols (faces, arrows, card suits, the house), 128..255 as
// its letters, box lines and shades, 0 as a blank.
char32_t Cp437Glyph(unsigned char code);

// What a terminal shows for `code`: its PC glyph when the terminal takes
// Unicode, else the character itself for 32..126 and '?' for every other code.
char32_t TerminalGlyph(unsigned char code, bool unicode);

// Appends the UTF-8 bytes of `character`.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace fablemoor
