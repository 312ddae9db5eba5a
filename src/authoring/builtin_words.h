// The player's built-in command words, as the authoring checks need them: a
// typed verb that one of them takes never reaches the adventure's own rules or
// object verbs. Kept apart from the player's dispatch table, which may order
// and handle them as it likes; only which words are taken matters here.
#pragma once

#include <string>
#include <string_view>

namespace fablemoor::authoring {

// Words that take every typed verb whose first four characters (blank-padded)
// are these. "GET " takes only GET itself.
inline constexpr std::string_view BuiltinPrefixWords[] = {
    "INST", "SCOR", "COMM", "DROP", "THRO", "EXAM", "SHIT", "PISS",
    "FUCK", "INVE", "LIST", "TAKE", "GET ", "EXIT", "DESC"};

// Words that take exactly one typed verb.
inline constexpr std::string_view BuiltinWholeWords[] = {
    "NORTH", "NORTHWEST", "SOUTH", "NORTHEAST", "EAST", "SOUTHWEST", "WEST", "SOUTHEAST",
    "UP",    "DOWN",      "CLIMB", "JUMP",      "IN",   "OUT",       "CROSS", "N",
    "S",     "E",         "W",     "U",         "D",    "NW",        "NE",    "SW",
    "SE",    "GO",        "INSTRUCTIONS", "SCORE", "*COL", "*COLOUR", "COMMANDS", "*TEXT",
    "LOAD",  "SAVE",      "EAT",   "EXAMINE",   "INV",  "I",         "LOOK",  "HELP",
    "QUIT"};

// The built-in word that takes the typed verb `verb` (upper case, no blanks),
// or an empty view when the verb reaches the adventure.
inline std::string_view BuiltinWordFor(std::string_view verb) {
  for (std::string_view word : BuiltinWholeWords)
    if (verb == word) return word;
  const std::string prefix = (std::string(verb) + "    ").substr(0, 4);
  for (std::string_view word : BuiltinPrefixWords)
    if (prefix == word) return word;
  return {};
}

}  // namespace fablemoor::authoring
