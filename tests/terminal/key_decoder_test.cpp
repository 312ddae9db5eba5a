/*
 * Pins down how terminal input becomes game keys at three levels: byte strings through KeyDecoder,
 * single code points through KeyForCharacter and single letters through HotKeyForLetter. TakeKey
 * removes the bytes it has dealt with from the front of the string, so repeated calls yield the
 * keys in order. Its second argument says whether the input has ended: with false an unfinished
 * sequence gives no key and stays in the string, with true it is settled at once.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/face.h"

namespace fablemoor {
namespace {

// Every key in `bytes`, taken as the face does once no more bytes come.
std::vector<int> KeysIn(std::string bytes, bool utf8 = true) {
  const KeyDecoder decoder(utf8);
  std::vector<int> found;
  while (const auto key = decoder.TakeKey(bytes, true)) found.push_back(*key);
  // The loop ends at the first call without a key; bytes still left then would mean that the
  // decoder had stalled on them.
  EXPECT_TRUE(bytes.empty());
  return found;
}

TEST(KeyDecoder, TranslatesWhatTerminalsSend) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  };
  // Expected keys show how much input each one uses up. The overlong forms give one kOther per
  // byte, four for four bytes, while a well-formed character gives a single key whatever its
  // length. Meta letters are code points 0x80 above the letter: C3 B5 is U+00F5, which is 0x80 +
  // 'u', hence undo. The literal for Esc and then "a" is split because a hex escape would
  // otherwise take the "a" as another digit.
  const Case cases[] = {
      {"letters and blanks", "go N", {'g', 'o', ' ', 'N'}},
      {"Enter as CR, LF or keypad", "\r\n\x1bOM", {keys::kEnter, keys::kEnter, keys::kEnter}},
      {"Backspace as DEL or Ctrl-H", "\x7f\x08", {keys::kBackspace, keys::kBackspace}},
      {"arrows, both modes",
       "\x1b[A\x1bOB\x1b[D\x1b[C",
       {keys::kUp, keys::kDown, keys::kLeft, keys::kOther}},
      {"paging keys and Shift+arrows",
       "\x1b[5~\x1b[6~\x1b[1;2A\x1b[1;2B\x1b[a\x1b[b",
       {keys::kPageUp, keys::kPageDown, keys::kPageUp, keys::kPageDown, keys::kPageUp,
        keys::kPageDown}},
      {"Alt and a hot letter, either case",
       "\x1bu\x1bN\x1bx\x1bH",
       {keys::kHotUndo, keys::kHotNewGame, keys::kHotExit, keys::kHotHelp}},
      {"meta as the eighth bit, in UTF-8", "\xc3\xb5\xc3\xae", {keys::kHotUndo, keys::kHotNewGame}},
      {"Esc alone, then a letter that is no hot key",
       "\x1b"
       "a",
       {keys::kEscape, 'a'}},
      {"a function key the game ignores, whole", "\x1b[15~k", {keys::kOther, 'k'}},
      {"characters beyond ASCII are ignored",
       "\xc3\xa9\xe2\x82\xac!",
       {keys::kOther, keys::kOther, '!'}},
      {"a broken UTF-8 sequence", "\xc3z", {keys::kOther, 'z'}},
      {"UTF-8 leads at the ends of their ranges, each one character",
       "\xdf\xbf\xe0\xa4\x85\xef\xbc\x81\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf!",
       {keys::kOther, keys::kOther, keys::kOther, keys::kOther, keys::kOther, '!'}},
      {"overlong forms are no characters",
       "\xc0\xaf\xc1\x81",
       {keys::kOther, keys::kOther, keys::kOther, keys::kOther}},
      {"a sequence broken off by a control keeps the control",
       "\x1b[2\x03\x1b[1\x1bOA",
       {keys::kOther, terminal_keys::kInterrupt, keys::kOther, keys::kUp}},
      {"controls the game ignores", "\x01\t", {keys::kOther, keys::kOther}},
      {"Ctrl-C and Ctrl-Z as bytes",
       "\x03\x1a",
       {terminal_keys::kInterrupt, terminal_keys::kSuspend}},
      {"the other arrow forms", "\x1bOA\x1b[B\x1bOD", {keys::kUp, keys::kDown, keys::kLeft}},
      {"Esc twice, then an arrow", "\x1b\x1b\x1b[A", {keys::kEscape, keys::kEscape, keys::kUp}},
      {"Alt and the other hot letters",
       "\x1bU\x1bn\x1bX\x1bh",
       {keys::kHotUndo, keys::kHotNewGame, keys::kHotExit, keys::kHotHelp}},
      {"Alt and the hint and warning letters",
       "\x1bt\x1bW\x1bw\x1bT",
       {keys::kHotHint, keys::kHotWarnings, keys::kHotWarnings, keys::kHotHint}},
      {"final bytes at the ends of their range", "\x1b[@\x1b[1~", {keys::kOther, keys::kOther}},
      {"a blank among the parameters", "\x1b[ q\x1b[?1;0c", {keys::kOther, keys::kOther}},
      {"a sequence broken off by DEL keeps the DEL",
       "\x1b[1\x7f",
       {keys::kOther, keys::kBackspace}},
      {"leads past U+10FFFF and loose continuation bytes",
       "\xf5\x80\x80\x80\xf8\xfe\xff!",
       {keys::kOther, keys::kOther, keys::kOther, keys::kOther, keys::kOther, keys::kOther,
        keys::kOther, '!'}},
      {"meta letters as UTF-8, each hot letter",
       "\xc3\x95\xc3\xb8\xc3\x88\xc3\xa8\xc3\xa1",
       {keys::kHotUndo, keys::kHotExit, keys::kHotHelp, keys::kHotHelp, keys::kOther}},
      {"the last character of two bytes is no meta letter", "\xc4\xb5", {keys::kOther}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeysIn(c.bytes), c.keys);
  }
  // Without UTF-8 a byte with the eighth bit is one character.
  EXPECT_EQ(KeysIn("\xf5\xe9", false), (std::vector<int>{keys::kHotUndo, keys::kOther}));
}

// Covers the decision between waiting and settling. A start that could still grow must come back
// untouched, so that bytes read later can be appended to it; input that is already whole or
// already broken must not wait.
TEST(KeyDecoder, WaitsForTheRestOfASequence) {
  const KeyDecoder decoder(true);
  for (std::string start :
       {"\x1b", "\x1b[", "\x1bO", "\x1b[1;2", "\x1b[6", "\xe2\x82", "\xf0\x9f\x98"}) {
    // Only the length is traced, and three of the starts are 2 bytes long, so a failure at 2 has
    // to be told apart by the printed values.
    SCOPED_TRACE(start.size());
    std::string pending = start;
    EXPECT_EQ(decoder.TakeKey(pending, false), std::nullopt);
    EXPECT_EQ(pending, start);
  }
  // Stands for a sequence that arrives in two reads: once "~" is appended it is whole, so it gives
  // its key although more input may come.
  std::string pending = "\x1b[";
  pending += "5~";
  EXPECT_EQ(decoder.TakeKey(pending, false), keys::kPageUp);
  // Once no more comes, Esc is the Esc key and a cut-off sequence is ignored.
  pending = "\x1b";
  EXPECT_EQ(decoder.TakeKey(pending, true), keys::kEscape);
  pending = "\x1b[1;";
  EXPECT_EQ(decoder.TakeKey(pending, true), keys::kOther);
  EXPECT_TRUE(pending.empty());
  // A UTF-8 sequence cut off where the bytes end is ignored once no more come.
  pending = "\xe2\x82";
  EXPECT_EQ(decoder.TakeKey(pending, true), keys::kOther);
  EXPECT_TRUE(pending.empty());
  // A UTF-8 sequence broken by a byte that cannot go on is done with at once.
  pending = "\xc3z";
  EXPECT_EQ(decoder.TakeKey(pending, false), keys::kOther);
  // Only the lead byte was used up; the "z" that broke the sequence stays to be read as a key of
  // its own.
  EXPECT_EQ(pending, "z");
  // Esc O and a final byte is whole at once, known or not.
  pending = "\x1bOx";
  EXPECT_EQ(decoder.TakeKey(pending, false), keys::kOther);
  EXPECT_TRUE(pending.empty());
}

// Added sequences extend the built-in ones without overriding them, and both kinds can follow each
// other in one string.
TEST(KeyDecoder, TakesTheTerminalsOwnSequences) {
  KeyDecoder decoder(true);
  decoder.AddSequence("\x1b[Z9", keys::kPageUp);
  decoder.AddSequence("\x1b[A", keys::kPageDown);  // a sequence already known keeps its key
  // Both sequences were added above, but the second was known beforehand, so it must still give
  // kUp and not the kPageDown it was added with.
  std::string pending = "\x1b[Z9\x1b[A";
  EXPECT_EQ(decoder.TakeKey(pending, true), keys::kPageUp);
  EXPECT_EQ(decoder.TakeKey(pending, true), keys::kUp);
  // The start of a sequence of its own waits for the rest, unless none comes.
  pending = "\x1b[Z";
  // Esc [ Z has a final byte and would be whole by itself, yet it also begins the added Esc [ Z 9,
  // so it waits. That call leaves the string alone, which lets the next one settle the same bytes.
  EXPECT_EQ(decoder.TakeKey(pending, false), std::nullopt);
  EXPECT_EQ(decoder.TakeKey(pending, true), keys::kOther);
  EXPECT_TRUE(pending.empty());
  // An empty sequence, as a description may give, stands for no key.
  decoder.AddSequence("", keys::kPageDown);
  // An empty sequence would match in front of any input; getting 'a' back shows that it is not
  // matched.
  pending = "a";
  EXPECT_EQ(decoder.TakeKey(pending, false), 'a');
}

TEST(KeyForCharacter, TranslatesEachKindOfCharacter) {
  // The rows sit on the edges between kinds of character. 0x100 + 'u' and 0x180 + 'u' share their
  // low byte with 'u' and with 0x80 + 'u', so a translation that cut the code point down to one
  // byte would fail here.
  const std::pair<char32_t, int> cases[] = {
      {0, keys::kOther},
      {3, terminal_keys::kInterrupt},
      {8, keys::kBackspace},
      {9, keys::kOther},
      {10, keys::kEnter},
      {13, keys::kEnter},
      {26, terminal_keys::kSuspend},
      {27, keys::kEscape},
      {31, keys::kOther},
      {32, ' '},
      {'a', 'a'},
      {126, '~'},
      {127, keys::kBackspace},
      {0x80, keys::kOther},
      {0x80 + 'u', keys::kHotUndo},
      {0x80 + 'N', keys::kHotNewGame},
      {0x80 + 'x', keys::kHotExit},
      {0x80 + 'H', keys::kHotHelp},
      {0x80 + 't', keys::kHotHint},
      {0x80 + 'W', keys::kHotWarnings},
      {0x80 + 'a', keys::kOther},
      {0xff, keys::kOther},
      {0x100 + 'u', keys::kOther},
      {0x180 + 'u', keys::kOther},
      {0x2302, keys::kOther},
  };
  for (const auto& [character, key] : cases) {
    // The cast makes the trace show the code point as a number, which also identifies the control
    // characters.
    SCOPED_TRACE(static_cast<unsigned>(character));
    EXPECT_EQ(KeyForCharacter(character), key);
  }
}

TEST(HotKeyForLetter, KnowsTheHotKeysLettersInEitherCase) {
  // Holds letters without a hot key next to those with one, such as 'v' between 'u' and 'w'. 'u' +
  // 0x80 gives nothing here although KeyForCharacter turns that value into undo: the meta offset
  // has to be taken off before this function is asked.
  const std::pair<char32_t, std::optional<int>> cases[] = {
      {'u', keys::kHotUndo},      {'U', keys::kHotUndo},     {'n', keys::kHotNewGame},
      {'N', keys::kHotNewGame},   {'x', keys::kHotExit},     {'X', keys::kHotExit},
      {'h', keys::kHotHelp},      {'H', keys::kHotHelp},     {'t', keys::kHotHint},
      {'T', keys::kHotHint},      {'w', keys::kHotWarnings}, {'W', keys::kHotWarnings},
      {'v', std::nullopt},        {'a', std::nullopt},       {'q', std::nullopt},
      {'u' + 0x80, std::nullopt}, {' ', std::nullopt},
  };
  for (const auto& [letter, key] : cases) {
    SCOPED_TRACE(static_cast<unsigned>(letter));
    EXPECT_EQ(HotKeyForLetter(letter), key);
  }
}

}  // namespace
}  // namespace fablemoor

namespace fablemoor {
namespace {

// Tries each pair of leading bytes in both modes, 2 * 256 * 256 = 131072 inputs, to show that
// ended input always makes progress.
TEST(KeyDecoder, EveryInputIsTakenSoNoByteStaysForEver) {
  for (const bool utf8 : {true, false}) {
    const KeyDecoder decoder(utf8);
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        // The closing "[" lets an Esc in second position start a sequence that the input then cuts
        // off.
        std::string pending = {static_cast<char>(first), static_cast<char>(second), '['};
        for (int steps = 0; !pending.empty(); ++steps) {
          const std::size_t before = pending.size();
          ASSERT_TRUE(decoder.TakeKey(pending, true).has_value());
          // Without this check a decoder that returned a key but used up no bytes would keep the
          // loop going.
          ASSERT_LT(pending.size(), before);
          // Three bytes at one or more per key allow at most three rounds, with steps at 0, 1 and
          // 2.
          ASSERT_LT(steps, 3);
        }
      }
    }
  }
}

}  // namespace
}  // namespace fablemoor
