// The autosave of one adventure on the host: where it lives, reading it for a
// resumed game, writing it whole after every turn, setting aside a file that
// cannot be used, and removing it when the game ends. A fault here never stops
// the game: it becomes one note for the player.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/file_replace.h"
#include "state/autosave_format.h"

namespace fablemoor {

// The folder the terminal player keeps autosaves in: $XDG_STATE_HOME/fablemoor,
// or ~/.local/state/fablemoor when that is unset, empty or not absolute;
// nothing when neither it nor $HOME gives an absolute path.
std::optional<std::string> AutosaveDirectoryFromEnvironment();

// The file of an adventure's autosave in `directory`: its identity plus
// ".autosave".
std::string AutosavePath(const std::string& directory, std::string_view identity);

class AutosaveFile {
 public:
  // `note` takes each one-line note for the player (without a line end).
  AutosaveFile(std::string directory, std::string identity,
               std::function<void(const std::string&)> note,
               const FileLayer& layer = HostFileLayer());

  const std::string& Path() const { return path_; }
  const std::string& Identity() const { return identity_; }

  // The game to resume, or nothing when there is none. A file that cannot be
  // read or used is renamed NAME.damaged-N beside it (the first N free), with
  // a note; a new game starts then.
  std::optional<AutosaveRecord> Read();
  // Replaces the file with this game (the folder made first, mode 0700). The
  // first failure gives a note; from then on nothing more is written.
  void Write(const AutosaveHeader& header, const PlayState& state,
             std::span<const UndoStep* const> history);
  // The game is over: its file goes (one set aside stays).
  void Remove();
  // Whether writing has stopped after a failure.
  bool Stopped() const { return stopped_; }

 private:
  void SetAside(const std::string& why);

  std::string directory_;
  std::string identity_;
  std::string path_;
  std::function<void(const std::string&)> note_;
  const FileLayer& layer_;
  std::string text_;  // the text written last, its memory reused
  bool directory_made_ = false;
  bool stopped_ = false;
};

}  // namespace fablemoor
