// Finds the adventure's file from the name the player gave: NAME.ADV as the
// game has always opened it, else NAME itself when it already ends in .ADV,
// else NAME.ADV spelt in another case in the same directory; and when none of
// these is there, the same three in the data folders of an installed player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fablemoor {

// The file name of the adventure: the name without its leading blanks, plus ".ADV".
std::string AdventureFileName(std::string_view command_tail);

// The folders an installed player's adventures are looked for in, in order:
// fablemoor/ in each absolute folder of $XDG_DATA_DIRS (/usr/local/share and
// /usr/share when it is unset or names none), each ending in '/'.
std::vector<std::string> AdventureDataFolders();

// The file to open for the name. A name without a '/' that fits no file is
// looked for in each data folder in turn by the same rules. When no file
// fits, NAME.ADV, so that the load fails as it always did.
std::string FindAdventureFile(std::string_view command_tail);

}  // namespace fablemoor
