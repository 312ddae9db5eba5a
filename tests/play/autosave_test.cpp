// The autosave file on the host: the folder it lives in, made for the player
// only, and a file that cannot be written giving one note.
#include "play/autosave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_adventure.h"
#include "working_directory.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::WriteFile;

constexpr const char* kIdentity = "00000000000000aa";

// A file that cannot be written gives one note and the game plays on.
TEST(Autosave, AFileThatCannotBeWrittenGivesOneNote) {
  struct Case {
    const char* name;
    int error_number;
    const char* reason;
  };
  const Case cases[] = {{"a full disk", ENOSPC, "No space left on device"},
                        {"a read-only folder", EROFS, "Read-only file system"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory directory;
    FileLayer layer = HostFileLayer();
    int attempts = 0;
    // Stands in for the host's open: it counts the call, sets errno and returns -1 as a failing
    // system call does, so a full disk or read-only folder needs no real one.
    layer.open_unnamed = [&](int, mode_t) {
      ++attempts;
      errno = c.error_number;
      return -1;
    };
    layer.link_unnamed = nullptr;
    std::vector<std::string> notes;
    // The callback and the layer hold references to notes and attempts, so both are declared
    // before the file that uses them.
    AutosaveFile file(
        directory.Path(), kIdentity, [&notes](const std::string& note) { notes.push_back(note); },
        layer);
    PlayState state;
    // The first write fails and stops the file; the next two must return without another attempt
    // or note, which is why attempts stays at 1.
    for (int turn = 0; turn < 3; ++turn) file.Write({kIdentity, 1, {}, false}, state, {});
    EXPECT_TRUE(file.Stopped());
    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(c.reason), std::string::npos) << notes[0];
    EXPECT_FALSE(std::filesystem::exists(file.Path()));
  }
}

TEST(Autosave, TheFolderIsMadeForThePlayerOnly) {
  TempDirectory directory;
  // Neither a nor b exists yet, so the parent folders have to be made as well.
  const std::string folder = directory.Path() + "/a/b/fablemoor";
  AutosaveFile file(folder, kIdentity, [](const std::string&) {});
  file.Write({kIdentity, 1, {}, false}, PlayState{}, {});
  // The word struct is needed because the function stat hides the type of the same name.
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  // The mask drops the file type bits and leaves the permissions; 0700 gives group and others
  // nothing.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_TRUE(std::filesystem::exists(file.Path()));
  // A path part that is a file: no folder, one note.
  WriteFile(directory.Path() + "/plain", "");
  std::vector<std::string> notes;
  // No folder can be made below a plain file, so both writes are in vain, but only the first may
  // add a note.
  AutosaveFile blocked(directory.Path() + "/plain/fablemoor", kIdentity,
                       [&notes](const std::string& note) { notes.push_back(note); });
  blocked.Write({kIdentity, 1, {}, false}, PlayState{}, {});
  blocked.Write({kIdentity, 2, {}, false}, PlayState{}, {});
  EXPECT_EQ(notes.size(), 1u);
}

TEST(Autosave, TheFolderComesFromTheEnvironment) {
  struct Case {
    std::optional<std::string> state_home;
    std::optional<std::string> home;
    std::optional<std::string> folder;
  };
  // XDG_STATE_HOME counts only as an absolute path; unset, empty or relative, it gives way to
  // .local/state under HOME. If HOME is unset or relative too, there is no folder.
  const Case cases[] = {
      {"/s", "/h", "/s/fablemoor"},
      {std::nullopt, "/h", "/h/.local/state/fablemoor"},
      {"", "/h", "/h/.local/state/fablemoor"},
      {"relative", "/h", "/h/.local/state/fablemoor"},
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "relative", std::nullopt},
  };
  for (const Case& c : cases) {
    testing::ScopedEnvironment state_home("XDG_STATE_HOME", c.state_home.value_or(""));
    testing::ScopedEnvironment home("HOME", c.home.value_or(""));
    // The guards above take a text and cannot express an unset variable, so it is removed
    // afterwards; this keeps the unset rows distinct from the empty one.
    if (!c.state_home) ::unsetenv("XDG_STATE_HOME");
    if (!c.home) ::unsetenv("HOME");
    EXPECT_EQ(AutosaveDirectoryFromEnvironment(), c.folder);
  }
}

}  // namespace
}  // namespace fablemoor
