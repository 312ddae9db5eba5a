// The built-in command words, tried in one fixed order; the first that matches
// hands the command to its handler. A two-word command that matches none goes
// to the adventure's action rules; a one-word command is not understood.
#pragma once

#include <span>
#include <string_view>

#include "model/game.h"

namespace fablemoor {

// How an entry's word is compared: with the whole first word, or with the
// first word padded or cut to four characters (so "LIST" also takes LISTEN,
// and "GET " only GET itself).
enum class WordTest { kWholeWord, kPrefix };

struct BuiltinWord {
  std::string_view word;
  WordTest test;
  Stage (*handler)(Game&);
};

// The whole command vocabulary, in dispatch order.
std::span<const BuiltinWord> BuiltinWords();

// The first entry that takes a typed verb (upper case) with its four-character
// prefix, or nullptr when the command goes on to the adventure.
const BuiltinWord* BuiltinWordFor(std::string_view verb, std::string_view verb_prefix);

// Dispatches the split command (Verb, Noun, VerbPrefix); returns the next stage.
Stage Dispatch(Game& game);

}  // namespace fablemoor
