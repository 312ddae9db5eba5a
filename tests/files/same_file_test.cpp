// Whether two names lead to one file, whichever links and detours lead there,
// and never for a name that leads nowhere.
#include "files/same_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::WriteFile;

TEST(SameFile, AnyRouteToOneFileIsTheSameFileAndNothingElseIs) {
  TempDirectory directory;
  const std::string file = directory.File("GAME.ADV");
  WriteFile(file, "one");
  WriteFile(directory.File("COPY.ADV"), "one");  // the same bytes, another file
  std::filesystem::create_directory(directory.File("sub"));
  ASSERT_EQ(::link(file.c_str(), directory.File("sub/HARD.ADV").c_str()), 0);
  std::filesystem::create_symlink("../GAME.ADV", directory.File("sub/SOFT.ADV"));
  std::filesystem::create_symlink("SOFT.ADV", directory.File("sub/CHAIN.ADV"));
  std::filesystem::create_symlink("MISSING.ADV", directory.File("DANGLING.ADV"));
  struct Case {
    std::string other;
    bool same;
  };
  const Case cases[] = {
      {file, true},
      {directory.File("sub/../GAME.ADV"), true},
      {directory.File("./sub/HARD.ADV"), true},
      {directory.File("sub/SOFT.ADV"), true},
      {directory.File("sub/CHAIN.ADV"), true},
      {directory.File("COPY.ADV"), false},
      {directory.File("sub"), false},
      {directory.File("MISSING.ADV"), false},
      {directory.File("DANGLING.ADV"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    EXPECT_EQ(NamesSameFile(file, c.other), c.same);
    EXPECT_EQ(NamesSameFile(c.other, file), c.same);
  }
  // Two names that lead nowhere are not one file.
  EXPECT_FALSE(NamesSameFile(directory.File("MISSING.ADV"), directory.File("MISSING.ADV")));
  EXPECT_FALSE(NamesSameFile(directory.File("DANGLING.ADV"), directory.File("MISSING.ADV")));
}

TEST(SameFile, TheStatusesOfOneFileMatchWhereverTheyCameFrom) {
  TempDirectory directory;
  WriteFile(directory.File("A"), "a");
  WriteFile(directory.File("B"), "a");
  struct stat a {};
  struct stat linked {};
  struct stat b {};
  std::filesystem::create_symlink("A", directory.File("LINK"));
  ASSERT_EQ(::stat(directory.File("A").c_str(), &a), 0);
  ASSERT_EQ(::stat(directory.File("LINK").c_str(), &linked), 0);
  ASSERT_EQ(::stat(directory.File("B").c_str(), &b), 0);
  EXPECT_TRUE(SameFile(a, linked));
  EXPECT_FALSE(SameFile(a, b));
  // The same inode number on another device is another file.
  struct stat elsewhere = a;
  elsewhere.st_dev = a.st_dev + 1;
  EXPECT_FALSE(SameFile(a, elsewhere));
}

}  // namespace
}  // namespace fablemoor
