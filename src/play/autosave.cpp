/*
 * Keeps one game's autosave file and turns the failures it catches into notes, so that play goes
 * on without a usable file. Reading gives a record or nothing, and moves an unusable file out of
 * the way before play can write to the same path. Writing makes the folder on first use, builds
 * the whole text in memory and then replaces the file. The first failed write switches writing off
 * for the rest of the object's life.
 */
#include "play/autosave.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/input_file.h"
#include "model/failure.h"

namespace fablemoor {

namespace {

// An empty value fails the test for '/' too, since its first character is the terminating zero.
std::optional<std::string> AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

// Makes the folder and any missing folder above it, each with `mode`; raises
// a FileFailure naming the first that cannot be made, or a path part that is
// no folder.
void MakeDirectories(const std::string& directory, mode_t mode) {
  // The search starts at 1 to pass over the leading slash: "/a/b" gives "/a", then "/a/b". Parts
  // that end in a slash, as from "/a//b", are skipped.
  for (std::size_t end = directory.find('/', 1);; end = directory.find('/', end + 1)) {
    const std::string part = directory.substr(0, end);
    if (!part.empty() && !part.ends_with('/') && ::mkdir(part.c_str(), mode) != 0 &&
        errno != EEXIST)
      FailOnHostError(errno, part);
    if (end == std::string::npos) break;
  }
  struct stat status {};
  // EEXIST above also covers a plain file of that name, so the finished path is checked here. stat
  // follows links, so a link to a folder will do.
  if (::stat(directory.c_str(), &status) != 0) FailOnHostError(errno, directory);
  if (!S_ISDIR(status.st_mode)) FailOnHostError(ENOTDIR, directory);
}

std::string Reason(const Failure& failure) {
  if (const auto* file = dynamic_cast<const FileFailure*>(&failure)) return file->Reason();
  return std::string(FailureName(failure.Code()));
}

// lstat makes a dangling link count as taken, and so does any error but ENOENT. This matters
// because rename would silently replace an existing file.
bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

}  // namespace

std::optional<std::string> AutosaveDirectoryFromEnvironment() {
  if (const auto state_home = AbsoluteVariable("XDG_STATE_HOME")) return *state_home + "/fablemoor";
  if (const auto home = AbsoluteVariable("HOME")) return *home + "/.local/state/fablemoor";
  return std::nullopt;
}

std::string AutosavePath(const std::string& directory, std::string_view identity) {
  return directory + "/" + std::string(identity) + ".autosave";
}

// The path is built from the members, as the parameters have been moved from by then; directory_
// and identity_ must therefore stay declared before path_. The layer is held by reference and must
// outlive this object.
AutosaveFile::AutosaveFile(std::string directory, std::string identity,
                           std::function<void(const std::string&)> note, const FileLayer& layer)
    : directory_(std::move(directory)),
      identity_(std::move(identity)),
      path_(AutosavePath(directory_, identity_)),
      note_(std::move(note)),
      layer_(layer) {}

std::optional<AutosaveRecord> AutosaveFile::Read() {
  std::string bytes;
  try {
    bytes = ReadFileUpTo(path_, MaxAutosaveBytes);
  } catch (const Failure& failure) {
    // No file is the ordinary case of a first game, so it gives no note.
    if (failure.Code() == FailureCode::kFileNotFound ||
        failure.Code() == FailureCode::kPathNotFound)
      return std::nullopt;
    SetAside(Reason(failure));
    return std::nullopt;
  }
  try {
    return ParseAutosave(bytes, identity_);
  } catch (const Failure& failure) {
    SetAside(failure.Code() == FailureCode::kNotAGameFile
                 ? "not an autosave of this adventure"
                 : "damaged: " + std::string(FailureName(failure.Code())));
    return std::nullopt;
  }
}

// Renamed, never deleted: the player may want to look at it. The first free
// number is taken.
void AutosaveFile::SetAside(const std::string& why) {
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = path_ + ".damaged-" + std::to_string(n);
    if (Exists(aside)) continue;
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
      note_("The autosave was set aside as " + aside.substr(directory_.size() + 1) + " (" + why +
            ").");
      return;
    }
    // A failed rename ends the search at once, with its errno left for the note below.
    break;
  }
  note_("The autosave " + path_ + " cannot be used (" + why + ") nor set aside (" +
        std::strerror(errno) + ").");
}

void AutosaveFile::Write(const AutosaveHeader& header, const PlayState& state,
                         std::span<const UndoStep* const> history) {
  if (stopped_) return;
  try {
    if (!directory_made_) MakeDirectories(directory_, 0700);
    directory_made_ = true;
    WriteAutosaveText(header, state, history, text_);
    ReplaceFile(path_, text_, layer_);
  } catch (const Failure& failure) {
    // Set before the note, so later turns return at the top and the player is told once.
    stopped_ = true;
    note_("Autosave off: it cannot be written in " + directory_ + " (" + Reason(failure) + ").");
  }
}

void AutosaveFile::Remove() {
  ::unlink(path_.c_str());
}

}  // namespace fablemoor
