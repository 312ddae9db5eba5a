// The built-in command words, tried in one fixed order; the first that matches
// hands the command to its handler. A two-word command that matches none goes
// to the adventure's action rules; a one-word command is not understood. Each
// entry also says what its second word names, what it can change, and how the
// help screen lists it, so that the help screen and the solver's vocabulary
// follow the table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"

namespace fablemoor {

// How an entry's word is compared: with the whole first word, or with the
// first word padded or cut to four characters (so "LIST" also takes LISTEN,
// and "GET " only GET itself).
enum class WordTest { kWholeWord, kPrefix };

// What the second word of a command names for the handler.
enum class NounUse {
  kNone,      // nothing: the handler ignores it (directions refuse one)
  kObject,    // an object, through the noun lookup
  kCommand,   // a command of its own, dispatched again (GO NORTH)
  kNumber,    // a setting's value
  kFileName,  // a game-state file
};

// What obeying the command can change.
enum class Effect {
  kShowsOnly,        // nothing a later turn depends on: it shows text (a description
                     // may mark the place visited and score its first visit)
  kMoves,            // the player's place (and, in the dark, it draws)
  kChangesObjects,   // the places of objects
  kChangesSettings,  // how text is shown: description length, colour
  kGameStateFile,    // the whole game, from or to a file
  kEndsGame,         // play ends
  kDispatchesAgain,  // whatever its second word, taken as a command, changes
};

struct BuiltinWord {
  std::string_view word;
  WordTest test;
  Stage (*handler)(Game&);
  NounUse noun;
  Effect effect;
  // The place of this entry in the help screen's list of verbs (0: not
  // listed) and the spellings listed there, separated by commas.
  int help_rank = 0;
  std::string_view help = {};
};

// The word a player types for an entry: its word without the blanks that pad
// a four-character prefix ("GET " is typed GET).
std::string_view TypedWord(const BuiltinWord& entry);

// The whole command vocabulary, in dispatch order.
std::span<const BuiltinWord> BuiltinWords();

// The help screen's list of verbs: every listed spelling in help order, joined
// by commas and wrapped into lines of at most 70 characters; the first line
// opens with "also, ", the others with a blank, and the last two spellings
// are joined by " and " and end the list with a full stop.
std::vector<std::string> HelpVerbLines(std::span<const BuiltinWord> table = BuiltinWords());

// The first entry that takes a typed verb (upper case) with its four-character
// prefix, or nullptr when the command goes on to the adventure.
const BuiltinWord* BuiltinWordFor(std::string_view verb, std::string_view verb_prefix);

// Dispatches the split command (Verb, Noun, VerbPrefix); returns the next stage.
Stage Dispatch(Game& game);

}  // namespace fablemoor
