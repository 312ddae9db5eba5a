// Whole-file replacement: a failing host call or a killed program leaves the
// old file and no temporary file, names as long as the file system allows
// work, and files that are not regular files are never replaced.
#include "files/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "expect_failure.h"
#include "files/input_file.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::ReadFile;
using testing::TempDirectory;
using testing::WriteFile;

namespace fs = std::filesystem;

// The host calls, without unnamed files: the way a file system that has none
// is replaced.
FileLayer NamedOnlyLayer() {
  FileLayer layer = HostFileLayer();
  layer.open_unnamed = [](int, mode_t) {
    errno = EOPNOTSUPP;
    return -1;
  };
  return layer;
}

struct Route {
  const char* name;
  FileLayer layer;
};

// The host calls where an unnamed file can be made but not named (no /proc,
// no privilege): the file is then written again with a name.
FileLayer UnlinkableLayer() {
  FileLayer layer = HostFileLayer();
  layer.link_unnamed = [](int, int, const char*) {
    errno = ENOENT;
    return -1;
  };
  return layer;
}

std::vector<Route> EveryRoute() {
  return {{"unnamed", HostFileLayer()},
          {"named", NamedOnlyLayer()},
          {"unnamed, not linkable", UnlinkableLayer()}};
}

TEST(FileReplace, AFailingHostCallLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    const char* call;  // which host call fails
    int error_number;
    FailureCode code;
  };
  const Case cases[] = {
      {"disk full while writing", "write", ENOSPC, FailureCode::kDiskFull},
      {"quota full while writing", "write", EDQUOT, FailureCode::kDiskFull},
      {"device error while writing", "write", EIO, FailureCode::kDeviceError},
      {"device error while flushing", "fsync", EIO, FailureCode::kDeviceError},
      {"a write that writes nothing and says no error", "write", 0, FailureCode::kDeviceError},
      {"disk full on closing", "close", ENOSPC, FailureCode::kDiskFull},
      {"the move refused", "rename", EXDEV, FailureCode::kOtherFileError},
      {"no room for the unnamed file", "open_unnamed", ENOSPC, FailureCode::kDiskFull},
  };
  for (const Route& route : EveryRoute()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(route.name) + ": " + c.name);
      TempDirectory directory;
      const std::string path = directory.File("GAME.ADV");
      WriteFile(path, "old");
      FileLayer layer = route.layer;
      const std::string call = c.call;
      const int error_number = c.error_number;
      if (call == "write")
        layer.write = [error_number](int, const void*, std::size_t) -> ssize_t {
          errno = error_number;
          return error_number == 0 ? 0 : -1;
        };
      if (call == "fsync")
        layer.fsync = [error_number](int) {
          errno = error_number;
          return -1;
        };
      if (call == "close")
        layer.close = [error_number](int fd) {
          ::close(fd);
          errno = error_number;
          return -1;
        };
      if (call == "rename")
        layer.rename = [error_number](int, const char*, const char*) {
          errno = error_number;
          return -1;
        };
      if (call == "open_unnamed")
        layer.open_unnamed = [error_number](int, mode_t) {
          errno = error_number;
          return -1;
        };
      EXPECT_EQ(testing::FailureOf([&] { ReplaceFile(path, "new contents", layer); }), c.code);
      EXPECT_EQ(ReadFile(path), "old");
      EXPECT_EQ(testing::NamesIn(directory.Path()), std::set<std::string>{"GAME.ADV"});
    }
  }
}

// Each answer by which a host or file system says it has no unnamed files
// leads to a named temporary file instead.
TEST(FileReplace, WithoutUnnamedFilesANamedTemporaryFileIsUsed) {
  for (const int error_number : {EOPNOTSUPP, EISDIR, EINVAL}) {
    SCOPED_TRACE(error_number);
    TempDirectory directory;
    const std::string path = directory.File("GAME.ADV");
    WriteFile(path, "old");
    FileLayer layer = HostFileLayer();
    layer.open_unnamed = [error_number](int, mode_t) {
      errno = error_number;
      return -1;
    };
    ReplaceFile(path, "new contents", layer);
    EXPECT_EQ(ReadFile(path), "new contents");
    EXPECT_EQ(testing::NamesIn(directory.Path()), std::set<std::string>{"GAME.ADV"});
  }
}

// The old file's permissions are kept whole, the set-group-ID bit among them.
TEST(FileReplace, ShortWritesContinueAndTheFileKeepsItsPermissions) {
  const fs::perms kept_modes[] = {
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
      fs::perms::set_gid | fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
  };
  for (const Route& route : EveryRoute()) {
    for (const fs::perms mode : kept_modes) {
      SCOPED_TRACE(std::string(route.name) + " " + std::to_string(static_cast<int>(mode)));
      TempDirectory directory;
      const std::string path = directory.File("GAME.ADV");
      WriteFile(path, "old");
      fs::permissions(path, mode);
      ASSERT_EQ(fs::status(path).permissions(), mode);
      FileLayer layer = route.layer;
      layer.write = [](int fd, const void* data, std::size_t size) {
        return ::write(fd, data, size > 3 ? 3 : size);
      };
      ReplaceFile(path, "new contents", layer);
      EXPECT_EQ(ReadFile(path), "new contents");
      EXPECT_EQ(fs::status(path).permissions(), mode);
      EXPECT_EQ(testing::NamesIn(directory.Path()), std::set<std::string>{"GAME.ADV"});
    }
  }
}

TEST(FileReplace, ANameAsLongAsTheFileSystemAllowsIsReplaced) {
  for (const Route& route : EveryRoute()) {
    SCOPED_TRACE(route.name);
    TempDirectory directory;
    const long longest = ::pathconf(directory.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 20);
    const std::string path =
        directory.File(std::string(static_cast<std::size_t>(longest) - 4, 'N') + ".ADV");
    ReplaceFile(path, "first", route.layer);
    ReplaceFile(path, "second", route.layer);
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_EQ(testing::NamesIn(directory.Path()).size(), 1u);
  }
}

// Replaces `path` in a child process that is killed after writing part of the
// new contents.
void ReplaceAndDieHalfWay(const std::string& path, const FileLayer& route) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLayer layer = route;
    layer.write = [](int fd, const void* data, std::size_t size) {
      if (::write(fd, data, size / 2) < 0) ::_exit(3);
      ::raise(SIGKILL);
      return ssize_t{-1};
    };
    try {
      ReplaceFile(path, std::string(10000, 'x'), layer);
    } catch (...) {
    }
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

TEST(FileReplace, AProgramKilledHalfWayLeavesNothingBehindForLong) {
  TempDirectory directory;
  const std::string path = directory.File("GAME.ADV");
  WriteFile(path, "old");
  // An unnamed temporary file vanishes with the program.
  ReplaceAndDieHalfWay(path, HostFileLayer());
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(testing::NamesIn(directory.Path()), std::set<std::string>{"GAME.ADV"});
  // A named one stays until the next replacement of the same name, which
  // removes it; another name's leftover is not touched then.
  ReplaceAndDieHalfWay(path, NamedOnlyLayer());
  ReplaceAndDieHalfWay(directory.File("OTHER.ADV"), NamedOnlyLayer());
  EXPECT_EQ(ReadFile(path), "old");
  const std::set<std::string> left = testing::NamesIn(directory.Path());
  ASSERT_EQ(left.size(), 3u);
  for (const Route& route : EveryRoute()) {
    SCOPED_TRACE(route.name);
    ReplaceFile(path, "new", route.layer);
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(testing::NamesIn(directory.Path()).size(), 2u);  // GAME.ADV and OTHER.ADV's leftover
  }
  ReplaceFile(directory.File("OTHER.ADV"), "other");
  EXPECT_EQ(testing::NamesIn(directory.Path()), (std::set<std::string>{"GAME.ADV", "OTHER.ADV"}));
}

TEST(FileReplace, ATemporaryFileInUseIsNotTakenForALeftover) {
  TempDirectory directory;
  const std::string path = directory.File("GAME.ADV");
  // The layer's write runs while the temporary file exists: a second
  // replacement of the same name then must not remove it.
  FileLayer layer = NamedOnlyLayer();
  bool nested = false;
  layer.write = [&](int fd, const void* data, std::size_t size) {
    if (!nested) {
      nested = true;
      ReplaceFile(directory.File("GAME.ADV"), "inner", NamedOnlyLayer());
    }
    return ::write(fd, data, size);
  };
  ReplaceFile(path, "outer", layer);
  EXPECT_EQ(ReadFile(path), "outer");
  EXPECT_EQ(testing::NamesIn(directory.Path()), std::set<std::string>{"GAME.ADV"});
}

TEST(FileReplace, RefusesWhatIsNoRegularFile) {
  TempDirectory directory;
  ASSERT_EQ(::mkfifo(directory.File("PIPE.ADV").c_str(), 0600), 0);
  fs::create_directory(directory.File("DIR.ADV"));
  for (const char* name : {"PIPE.ADV", "DIR.ADV"}) {
    SCOPED_TRACE(name);
    try {
      ReplaceFile(directory.File(name), "new");
      ADD_FAILURE() << "replaced";
    } catch (const FileFailure& failure) {
      EXPECT_EQ(failure.Code(), FailureCode::kOtherFileError);
      EXPECT_EQ(failure.Reason(), "not a regular file");
    }
  }
  EXPECT_TRUE(fs::is_fifo(directory.File("PIPE.ADV")));
  EXPECT_TRUE(fs::is_directory(directory.File("DIR.ADV")));
  EXPECT_EQ(testing::NamesIn(directory.Path()), (std::set<std::string>{"DIR.ADV", "PIPE.ADV"}));
}

// Relative links lead on from their own directory, absolute ones from the
// root; the end of the chain need not exist. The host follows 40 links, so
// the 41st is a loop, as a link to itself is.
TEST(FileReplaceFollowLinks, FollowsAChainAsTheHostDoes) {
  TempDirectory directory;
  fs::create_directory(directory.File("sub"));
  fs::create_symlink("b", directory.File("a"));
  fs::create_symlink("sub/c", directory.File("b"));
  fs::create_symlink("d", directory.File("sub/c"));
  fs::create_symlink(directory.File("e"), directory.File("sub/d"));
  EXPECT_EQ(FollowLinks(directory.File("a")), directory.File("e"));
  EXPECT_EQ(FollowLinks(directory.File("sub/d")), directory.File("e"));
  EXPECT_EQ(FollowLinks(directory.File("e")), directory.File("e"));
  WriteFile(directory.File("f"), "");
  EXPECT_EQ(FollowLinks(directory.File("f")), directory.File("f"));
  std::string previous = "f";
  for (int k = 1; k <= 41; ++k) {
    const std::string name = "l" + std::to_string(k);
    fs::create_symlink(previous, directory.File(name));
    previous = name;
  }
  EXPECT_EQ(FollowLinks(directory.File("l40")), directory.File("f"));
  fs::create_symlink("self", directory.File("self"));
  fs::create_symlink("y", directory.File("x"));
  fs::create_symlink("x", directory.File("y"));
  for (const char* name : {"l41", "self", "x"}) {
    SCOPED_TRACE(name);
    try {
      FollowLinks(directory.File(name));
      ADD_FAILURE() << "followed";
    } catch (const FileFailure& failure) {
      EXPECT_EQ(failure.Code(), FailureCode::kOtherFileError);
      EXPECT_EQ(failure.Reason(), "Too many levels of symbolic links");
    }
  }
}

// A new file is made with the permissions the umask leaves of 0666.
TEST(FileReplace, ANewFileTakesItsPermissionsFromTheUmask) {
  for (const Route& route : EveryRoute()) {
    for (const auto& [mask, perms] :
         {std::pair{mode_t{022}, fs::perms(0644)}, std::pair{mode_t{007}, fs::perms(0660)},
          std::pair{mode_t{0}, fs::perms(0666)}}) {
      SCOPED_TRACE(std::string(route.name) + " " + std::to_string(mask));
      TempDirectory directory;
      const mode_t before = ::umask(mask);
      ReplaceFile(directory.File("NEW.ADV"), "new", route.layer);
      ::umask(before);
      EXPECT_EQ(fs::status(directory.File("NEW.ADV")).permissions(), perms);
      EXPECT_EQ(ReadFile(directory.File("NEW.ADV")), "new");
    }
  }
}

// A write cut short by a signal is made again; a name already taken makes
// the unnamed file try another, and any other refusal writes a named one.
TEST(FileReplace, AnInterruptedWriteGoesOnAndATakenNameIsTriedAgain) {
  // The unlinkable route writes the file twice: unnamed, then named.
  const int writes[] = {3, 3, 4};
  const std::vector<Route> routes = EveryRoute();
  for (std::size_t r = 0; r < routes.size(); ++r) {
    const Route& route = routes[r];
    SCOPED_TRACE(route.name);
    TempDirectory directory;
    FileLayer layer = route.layer;
    int interrupted = 0;
    layer.write = [&interrupted](int fd, const void* data, std::size_t size) -> ssize_t {
      if (interrupted++ < 2) {
        errno = EINTR;
        return -1;
      }
      return ::write(fd, data, size);
    };
    ReplaceFile(directory.File("GAME.ADV"), "new contents", layer);
    EXPECT_EQ(ReadFile(directory.File("GAME.ADV")), "new contents");
    EXPECT_EQ(interrupted, writes[r]);
  }
  struct Case {
    int error_number;
    int tries;
  };
  for (const Case& c : {Case{EEXIST, 3}, Case{EPERM, 1}}) {
    SCOPED_TRACE(c.error_number);
    TempDirectory directory;
    WriteFile(directory.File("GAME.ADV"), "old");
    FileLayer layer = HostFileLayer();
    std::vector<std::string> names;
    const int error_number = c.error_number;
    layer.link_unnamed = [&names, error_number](int fd, int directory_fd, const char* name) {
      names.emplace_back(name);
      if (names.size() < 3) {
        errno = error_number;
        return -1;
      }
      return HostFileLayer().link_unnamed(fd, directory_fd, name);
    };
    ReplaceFile(directory.File("GAME.ADV"), "new", layer);
    EXPECT_EQ(ReadFile(directory.File("GAME.ADV")), "new");
    EXPECT_EQ(testing::NamesIn(directory.Path()), std::set<std::string>{"GAME.ADV"});
    ASSERT_EQ(names.size(), static_cast<std::size_t>(c.tries));
    for (const std::string& name : names) {
      EXPECT_EQ(name.size(), 16u) << name;
      EXPECT_EQ(name.substr(0, 10), names[0].substr(0, 10)) << name;
      EXPECT_EQ(name.substr(0, 2), ".~") << name;
    }
    if (names.size() == 3) {
      EXPECT_NE(names[0], names[1]);
      EXPECT_NE(names[1], names[2]);
    }
  }
}

// Only what looks like a leftover of the same name, and is a regular file,
// is removed: the same name one character longer, a directory or a link of
// a leftover's name stay.
TEST(FileReplace, OnlyARegularFileWithALeftoversNameIsRemoved) {
  TempDirectory directory;
  const std::string path = directory.File("GAME.ADV");
  WriteFile(path, "old");
  ReplaceAndDieHalfWay(path, NamedOnlyLayer());
  std::set<std::string> names = testing::NamesIn(directory.Path());
  names.erase("GAME.ADV");
  ASSERT_EQ(names.size(), 1u);
  const std::string leftover = *names.begin();
  EXPECT_EQ(leftover.size(), 16u);
  EXPECT_EQ(leftover.substr(0, 2), ".~");
  const std::string longer = leftover + "x";
  const std::string shorter = leftover.substr(0, 15);
  WriteFile(directory.File(longer), "keep");
  WriteFile(directory.File(shorter), "keep");
  ReplaceFile(path, "new", NamedOnlyLayer());
  EXPECT_EQ(testing::NamesIn(directory.Path()),
            (std::set<std::string>{"GAME.ADV", longer, shorter}));
  fs::remove(directory.File(longer));
  fs::remove(directory.File(shorter));
  fs::create_directory(directory.File(leftover));
  ReplaceFile(path, "newer");
  fs::remove(directory.File(leftover));
  fs::create_symlink("GAME.ADV", directory.File(leftover));
  ReplaceFile(path, "newest");
  EXPECT_EQ(testing::NamesIn(directory.Path()), (std::set<std::string>{"GAME.ADV", leftover}));
  EXPECT_EQ(ReadFile(path), "newest");
  EXPECT_TRUE(fs::is_symlink(directory.File(leftover)));
}

}  // namespace
}  // namespace fablemoor
