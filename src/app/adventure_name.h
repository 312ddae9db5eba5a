// Finds the adventure's file from the name the player gave: NAME.ADV as the
// game has always opened it, else NAME itself when it already ends in .ADV,
// else NAME.ADV spelt in another case in the same directory.
#pragma once

#include <string>
#include <string_view>

namespace fablemoor {

// The file name of the adventure: the name without its leading blanks, plus ".ADV".
std::string AdventureFileName(std::string_view command_tail);

// The file to open for the name. When no file fits, NAME.ADV, so that the
// load fails as it always did.
std::string FindAdventureFile(std::string_view command_tail);

}  // namespace fablemoor
