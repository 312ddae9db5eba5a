// The game-state file's format, apart from any file: the text SAVE writes for
// a game state, and the values LOAD takes from such a text after checking it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/adventure_model.h"

namespace fablemoor {

inline constexpr int GameStateLines = 525;
// No line of a game-state file comes near this; a longer one is no such file.
inline constexpr std::size_t MaxGameStateLine = 4096;
// The most a game-state file can hold: its lines at their longest, each with
// CR LF. Nothing after it is read.
inline constexpr std::size_t MaxGameStateBytes = GameStateLines * (MaxGameStateLine + 2);

// The lines after the empty first one, as numbers, in file order: score,
// place, carried count, colour, visited marks, rule flags, object places.
using SavedValues = std::array<std::int16_t, GameStateLines - 1>;

// The whole game-state file for the state: an empty line, then the saved
// values, each line ending in CR LF.
std::string GameStateText(const PlayState& state);
// The same text appended to `out`.
void AppendGameStateText(const PlayState& state, std::string& out);

// Reads and checks a game-state file's bytes; a line ends with CR LF, LF or
// CR, and the last one need not end at all. Nothing when the first line is
// not empty (no game-state file); a Failure when the text ends before line
// 525 (kInputPastEnd), has a line over 4096 characters (kBadRecord), a number
// outside 16 bits (kOverflow), or a place or colour the game cannot show
// (kBadRecord). Lines after the 525th are not read.
std::optional<SavedValues> ParseGameState(std::string_view bytes);

// Puts the saved values into the state; nothing else of it changes.
void RestoreSavedValues(const SavedValues& values, PlayState& state);

}  // namespace fablemoor
