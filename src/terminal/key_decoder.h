// Turns the bytes a terminal sends for the keys pressed into the key codes of
// the keyboard: characters, the editing and paging keys, and Alt with a letter
// for the hot keys. Knows no terminal library; the face feeds it what it reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fablemoor {

// Codes beyond the keyboard's own: control keys that the face acts on itself
// when the terminal delivers them as bytes rather than as signals.
namespace terminal_keys {
inline constexpr int kInterrupt = -1;  // Ctrl-C
inline constexpr int kSuspend = -2;    // Ctrl-Z
}  // namespace terminal_keys

class KeyDecoder {
 public:
  // `utf8`: the terminal sends characters beyond ASCII in UTF-8.
  explicit KeyDecoder(bool utf8);

  // Adds a sequence the terminal says one of its keys sends (from its
  // description); the first sequence given for a byte string wins.
  void AddSequence(std::string sequence, int key);

  // Takes one key from the front of `pending` and removes its bytes. Nothing
  // when `pending` is empty or holds only the start of a longer sequence,
  // unless `complete` says no more bytes are coming soon: then an Esc alone
  // is the Esc key and a cut-off sequence is a key the game ignores.
  std::optional<int> TakeKey(std::string& pending, bool complete) const;

 private:
  // The key whose sequence `pending` starts with, and its length; 0 length
  // when `pending` is only the start of one; nothing when no sequence fits.
  std::optional<std::pair<int, std::size_t>> MatchSequence(std::string_view pending) const;

  bool utf8_;
  std::vector<std::pair<std::string, int>> sequences_;
};

// The key code for one character the terminal sent (a code point): printable
// ASCII as itself, the editing controls as their keys, a letter with the
// eighth bit set (the meta key) as its hot key, anything else ignored.
int KeyForCharacter(char32_t character);

// The hot key for the letter typed with Alt (u, n, x, h, t, w in either case).
std::optional<int> HotKeyForLetter(char32_t letter);

}  // namespace fablemoor
