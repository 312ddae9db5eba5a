// Game-state files on the host: reading one whole, and whether SAVE may
// replace the file already at a name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/game_state_format.h"

namespace fablemoor {

// Reads the file at `path`, up to the most a game-state file can hold, and
// checks it as ParseGameState does. A fault of the host raises a FileFailure,
// a fault of the contents a Failure.
std::optional<SavedValues> ReadGameStateFile(const std::string& path);

// Why SAVE must not replace the file at `target`, or nullptr when it may: it
// is the adventure's own database at `adventure_path`, or a file that LOAD
// would not accept (an empty file holds nothing to lose). The game-state file
// shares its extension with adventure databases.
const char* ReplaceRefusal(const std::string& target, std::string_view adventure_path);

}  // namespace fablemoor
