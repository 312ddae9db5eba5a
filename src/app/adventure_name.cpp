#include "app/adventure_name.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fablemoor {

namespace {

constexpr std::string_view kExtension = ".ADV";

bool Exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(x) == lower(y);
  });
}

bool EndsWithExtension(std::string_view name) {
  // The strict comparison keeps a bare ".adv" from counting and stops the subtraction from
  // wrapping on names shorter than the extension.
  return name.size() > kExtension.size() &&
         EqualIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension);
}

// The first name in sorted order, in the directory of `path`, that equals the
// last part of `path` ignoring case; empty when none does.
std::string SameNameInAnotherCase(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The slash stays on the directory, so a match for "games/castle.ADV" can be appended to
  // "games/" as it is.
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string_view wanted = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
  std::vector<std::string> matches;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (EqualIgnoringCase(name, wanted)) matches.push_back(name);
  }
  if (matches.empty()) return "";
  // Directory order is unspecified; sorting makes the choice repeatable, so CASTLE.ADV wins over
  // Castle.adv.
  std::sort(matches.begin(), matches.end());
  return slash == std::string::npos ? matches.front() : directory + matches.front();
}

// The file that the name `path` (NAME.ADV) stands for by the three rules,
// or empty when none is there.
std::string FindByName(const std::string& path) {
  if (Exists(path)) return path;
  const std::string name = path.substr(0, path.size() - kExtension.size());
  if (EndsWithExtension(name) && Exists(name)) return name;
  if (!name.empty() && name.back() != '/') return SameNameInAnotherCase(path);
  return "";
}

}  // namespace

std::string AdventureFileName(std::string_view command_tail) {
  const std::size_t start = command_tail.find_first_not_of(' ');
  return std::string(start == std::string_view::npos ? "" : command_tail.substr(start)) +
         std::string(kExtension);
}

std::vector<std::string> AdventureDataFolders() {
  const char* listed = std::getenv("XDG_DATA_DIRS");
  std::string_view folders = listed != nullptr ? listed : "";
  std::vector<std::string> found;
  // Only absolute folders count; an empty or relative entry is skipped.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string_view::npos) end = folders.size();
    const std::string_view folder = folders.substr(start, end - start);
    if (!folder.empty() && folder.front() == '/')
      found.push_back(std::string(folder) + (folder.back() == '/' ? "" : "/") + "fablemoor/");
    start = end + 1;
  }
  if (found.empty()) found = {"/usr/local/share/fablemoor/", "/usr/share/fablemoor/"};
  return found;
}

std::string FindAdventureFile(std::string_view command_tail) {
  const std::string path = AdventureFileName(command_tail);
  if (std::string file = FindByName(path); !file.empty()) return file;
  // A bare name may be an installed adventure; a name with a folder in it
  // names its own place.
  if (path != kExtension && path.find('/') == std::string::npos) {
    for (const std::string& folder : AdventureDataFolders())
      if (std::string file = FindByName(folder + path); !file.empty()) return file;
  }
  return path;
}

}  // namespace fablemoor
