/*
 * Keys are taken one at a time from the front of a caller-owned byte buffer, so the decoder keeps
 * no input between calls, only the table of sequences that the constructor and AddSequence fill.
 * TakeKey tries that table first, then the general rules for Esc, and last reads a single
 * character, in UTF-8 or as one byte. An empty result leaves the buffer untouched, so the caller
 * can append more bytes and ask again.
 */
#include "terminal/key_decoder.h"

#include "console/face.h"

namespace fablemoor {

namespace {

constexpr char kEscape = '\x1b';

// What terminals in common use send, beyond what their descriptions list:
// the ANSI and application-mode arrows, the paging keys, and Shift+Up/Down
// in xterm's and rxvt's forms.
const std::pair<const char*, int> kCommonSequences[] = {
    {"\x1b[A", keys::kUp},          {"\x1bOA", keys::kUp},        {"\x1b[B", keys::kDown},
    {"\x1bOB", keys::kDown},        {"\x1b[D", keys::kLeft},      {"\x1bOD", keys::kLeft},
    {"\x1b[5~", keys::kPageUp},     {"\x1b[6~", keys::kPageDown}, {"\x1b[1;2A", keys::kPageUp},
    {"\x1b[1;2B", keys::kPageDown}, {"\x1b[a", keys::kPageUp},    {"\x1b[b", keys::kPageDown},
    {"\x1bOM", keys::kEnter},
};

// The length of the UTF-8 sequence that `lead` starts, 0 for a byte that
// cannot start one.
std::size_t Utf8Length(unsigned char lead) {
  // Bytes 0x80 to 0xc1 are continuation bytes or overlong leads, and those above 0xf4 would pass
  // U+10FFFF, so both give 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

// The length of a control sequence at the front of `pending` (ESC [ or ESC O,
// parameters, one final byte); 0 when it is not complete yet.
std::size_t ControlSequenceLength(std::string_view pending) {
  // Reading the second byte relies on TakeKey having already dealt with an Esc that stands alone.
  if (pending[1] == 'O') return pending.size() >= 3 ? 3 : 0;
  for (std::size_t k = 2; k < pending.size(); ++k) {
    const auto byte = static_cast<unsigned char>(pending[k]);
    if (byte >= 0x40 && byte <= 0x7e) return k + 1;
    // The offending byte is not counted, so it starts the next key: ESC [ 1 ESC gives 3 and leaves
    // the second Esc pending.
    if (byte < 0x20 || byte > 0x3f) return k;  // broken off: up to here
  }
  return 0;
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {
  for (const auto& [sequence, key] : kCommonSequences) AddSequence(sequence, key);
}

void KeyDecoder::AddSequence(std::string sequence, int key) {
  // An empty sequence would match any input with length 0, which TakeKey takes as a sign to wait.
  if (sequence.empty()) return;
  for (const auto& known : sequences_)
    if (known.first == sequence) return;
  sequences_.emplace_back(std::move(sequence), key);
}

std::optional<std::pair<int, std::size_t>> KeyDecoder::MatchSequence(
    std::string_view pending) const {
  bool prefix = false;
  for (const auto& [sequence, key] : sequences_) {
    // A full match returns at once, even if a longer sequence in the table starts with the same
    // bytes.
    if (pending.starts_with(sequence)) return std::pair{key, sequence.size()};
    if (std::string_view(sequence).starts_with(pending)) prefix = true;
  }
  if (prefix) return std::pair{0, std::size_t{0}};
  return std::nullopt;
}

std::optional<int> KeyDecoder::TakeKey(std::string& pending, bool complete) const {
  if (pending.empty()) return std::nullopt;
  const auto take = [&pending](std::size_t length, int key) {
    pending.erase(0, length);
    return key;
  };
  const auto lead = static_cast<unsigned char>(pending[0]);
  if (const auto match = MatchSequence(pending)) {
    if (match->second > 0) return take(match->second, match->first);
    // With no more bytes coming, a mere prefix falls through to the general rules below.
    if (!complete) return std::nullopt;
  }
  if (lead == kEscape) {
    if (pending.size() == 1) return complete ? std::optional(take(1, keys::kEscape)) : std::nullopt;
    if (const auto hot = HotKeyForLetter(static_cast<unsigned char>(pending[1])))
      return take(2, *hot);
    if (pending[1] == '[' || pending[1] == 'O') {
      const std::size_t length = ControlSequenceLength(pending);
      if (length > 0) return take(length, keys::kOther);
      return complete ? std::optional(take(pending.size(), keys::kOther)) : std::nullopt;
    }
    // Only the Esc is consumed; the byte after it stays for the next call.
    return take(1, keys::kEscape);
  }
  if (!utf8_ || lead < 0x80) return take(1, KeyForCharacter(lead));
  const std::size_t length = Utf8Length(lead);
  if (length == 0) return take(1, keys::kOther);
  std::size_t have = 1;
  while (have < length && have < pending.size() &&
         (static_cast<unsigned char>(pending[have]) & 0xc0) == 0x80)
    ++have;
  if (have < length) {
    // Waiting helps only if the bytes ran out; a byte that is no continuation ends the character
    // early and stays pending.
    if (have == pending.size() && !complete) return std::nullopt;
    return take(have, keys::kOther);
  }
  // The shift leaves the lead's payload bits: for length 2 the mask is 0x1f, so 0xc3 0xb5 becomes
  // 3 << 6 | 0x35 = 0xf5.
  char32_t character = lead & (0x7f >> length);
  for (std::size_t k = 1; k < length; ++k)
    character = (character << 6) | (static_cast<unsigned char>(pending[k]) & 0x3f);
  return take(length, KeyForCharacter(character));
}

int KeyForCharacter(char32_t character) {
  switch (character) {
    case 3:
      return terminal_keys::kInterrupt;
    case 26:
      return terminal_keys::kSuspend;
    case 8:
    case 127:
      return keys::kBackspace;
    case '\r':
    case '\n':
      return keys::kEnter;
    case 27:
      return keys::kEscape;
    default:
      break;
  }
  if (character >= 32 && character <= 126) return static_cast<int>(character);
  // Clearing the eighth bit turns 0xf5 into 0x75, 'u', which is the undo hot key.
  if (character >= 0x80 && character <= 0xff)
    if (const auto hot = HotKeyForLetter(character & 0x7f)) return *hot;
  return keys::kOther;
}

std::optional<int> HotKeyForLetter(char32_t letter) {
  switch (letter) {
    case 'u':
    case 'U':
      return keys::kHotUndo;
    case 'n':
    case 'N':
      return keys::kHotNewGame;
    case 'x':
    case 'X':
      return keys::kHotExit;
    case 'h':
    case 'H':
      return keys::kHotHelp;
    case 't':
    case 'T':
      return keys::kHotHint;
    case 'w':
    case 'W':
      return keys::kHotWarnings;
    default:
      return std::nullopt;
  }
}

}  // namespace fablemoor
