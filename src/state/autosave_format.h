// The autosave's format, apart from any file: everything a game needs to go on
// exactly where it stood (the play state, the random generator's position, the
// undo history), behind a header that names the adventure and the turns played,
// and followed by a checksum, so that a damaged or foreign file is told apart.
//
// The text, lines ending in LF except the game-state part:
//   FABLEMOOR AUTOSAVE
//   version 1
//   adventure HEX             the adventure's identity (AdventureIdentity)
//   turns N                   the commands played in this game
//   random SEED DRAWS         the generator's position
//   trap 0|1                  whether a failure resumes at the turn start
//   play PREVIOUS MODE LIGHT WON
//   game-state BYTES          then that many bytes: the game-state file's text
//   undo N                    then N steps, oldest first, one per line:
//   COUNT INDEX VALUE ... |COMMAND
//   checksum HEX              FNV-1a 64 of every byte before this line
// A step holds the values where its state differs from the next newer one
// (the newest from the current state), INDEX counting the play state's 16-bit
// values in their order in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/adventure_model.h"
#include "model/random_source.h"

namespace fablemoor {

// The state before a command that changed the game, and that command's line.
struct UndoStep {
  PlayState before;
  std::string command;
};

struct AutosaveHeader {
  std::string identity;
  std::uint64_t turns = 0;
  RandomSource::Position random;
  bool trap_armed = false;
};

struct AutosaveRecord {
  AutosaveHeader header;
  PlayState state;
  std::vector<UndoStep> history;  // oldest first
};

inline constexpr std::size_t MaxAutosaveSteps = 100;
// The most an autosave can hold; nothing after it is read.
inline constexpr std::size_t MaxAutosaveBytes = 4 * 1024 * 1024;

// The identity of an adventure: FNV-1a 64 of its database's bytes, in 16
// lower-case hex digits. A changed database is another adventure.
std::string AdventureIdentity(std::string_view database_bytes);

// Replaces `out` with the autosave text; `history` oldest first, at most
// MaxAutosaveSteps. `out` keeps its capacity from one turn to the next.
void WriteAutosaveText(const AutosaveHeader& header, const PlayState& state,
                       std::span<const UndoStep* const> history, std::string& out);

// Reads and checks an autosave for the adventure `identity`. Raises
// Failure(kInputPastEnd) for a text cut short, kBadRecord for one that does not
// hold what it says (checksum, numbers, a place or colour the game cannot show,
// a step out of range), kNotAGameFile for no autosave, another version or
// another adventure.
AutosaveRecord ParseAutosave(std::string_view bytes, std::string_view identity);

}  // namespace fablemoor
