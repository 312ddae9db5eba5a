#include "state/saved_game_files.h"

#include <sys/stat.h>

#include "files/input_file.h"
#include "files/same_file.h"
#include "model/failure.h"

namespace fablemoor {

namespace {

// What LOAD would accept, or an empty file, which holds nothing to lose. A
// fault of the host while reading is raised; a fault of the contents is no
// saved game.
bool HoldsGameState(const std::string& path, const struct stat& file) {
  if (file.st_size == 0) return true;
  try {
    return ReadGameStateFile(path).has_value();
  } catch (const FileFailure&) {
    throw;
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace

std::optional<SavedValues> ReadGameStateFile(const std::string& path) {
  return ParseGameState(ReadFileUpTo(path, MaxGameStateBytes));
}

const char* ReplaceRefusal(const std::string& target, std::string_view adventure_path) {
  struct stat file {};
  if (::stat(target.c_str(), &file) != 0) return nullptr;
  struct stat adventure {};
  if (!adventure_path.empty() && ::stat(std::string(adventure_path).c_str(), &adventure) == 0 &&
      SameFile(file, adventure))
    return "That name belongs to the adventure itself.";
  if (!S_ISREG(file.st_mode) || !HoldsGameState(target, file))
    return "That file is not a saved game.";
  return nullptr;
}

}  // namespace fablemoor
