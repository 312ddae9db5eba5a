// Reading input files: only regular files are opened, at once, whatever the
// name leads to, and reading stops at the bound.
#include "files/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::WriteFile;

namespace fs = std::filesystem;

// Ends the test program when a test blocks: a FIFO opened for reading waits
// for a writer, and an endless device never ends.
class Deadline {
 public:
  // SIGALRM is not handled here, so after 30 seconds its default action ends the whole process,
  // not just the one test.
  Deadline() { ::alarm(30); }
  // Cancels the pending alarm, which would otherwise go off during a later test.
  ~Deadline() { ::alarm(0); }
};

TEST(InputFile, RefusesAtOnceWhatIsNoRegularFile) {
  Deadline deadline;
  TempDirectory directory;
  ASSERT_EQ(::mkfifo(directory.File("PIPE").c_str(), 0600), 0);
  fs::create_directory(directory.File("DIR"));
  // A read of 1000 bytes from this device would succeed, so the bound alone cannot produce the
  // refusal: it has to come from the kind of file the link leads to.
  fs::create_symlink("/dev/zero", directory.File("ZERO"));
  fs::create_symlink("PIPE", directory.File("TO-PIPE"));
  for (const char* name : {"PIPE", "DIR", "ZERO", "TO-PIPE"}) {
    SCOPED_TRACE(name);
    try {
      ReadFileUpTo(directory.File(name), 1000);
      ADD_FAILURE() << "read";
    } catch (const FileFailure& failure) {
      EXPECT_EQ(failure.Code(), FailureCode::kOtherFileError);
      EXPECT_EQ(failure.Reason(), "not a regular file");
    }
  }
  WriteFile(directory.File("F"), "x");
  struct Case {
    const char* name;
    FailureCode code;
    const char* reason;
  };
  // The first two cases give the same system message, but the code differs by whether the parent
  // directory exists. In the third, F is a regular file used as a directory.
  const Case cases[] = {
      {"NONE", FailureCode::kFileNotFound, "No such file or directory"},
      {"NODIR/NONE", FailureCode::kPathNotFound, "No such file or directory"},
      {"F/NONE", FailureCode::kPathNotFound, "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadFileUpTo(directory.File(c.name), 1000);
      ADD_FAILURE() << "read";
    } catch (const FileFailure& failure) {
      EXPECT_EQ(failure.Code(), c.code);
      EXPECT_EQ(failure.Reason(), c.reason);
    }
  }
}

TEST(InputFile, ReadingStopsAtTheBound) {
  TempDirectory directory;
  const std::string path = directory.File("F");
  WriteFile(path, "0123456789");
  // ReadFileUpTo cuts a longer file off without failing, while ReadWholeFile throws: the ten bytes
  // pass a bound of 10 and fail one of 9.
  EXPECT_EQ(ReadFileUpTo(path, 4), "0123");
  EXPECT_EQ(ReadFileUpTo(path, 100), "0123456789");
  EXPECT_EQ(ReadWholeFile(path, 10), "0123456789");
  try {
    ReadWholeFile(path, 9);
    ADD_FAILURE() << "read";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.Code(), FailureCode::kOtherFileError);
    EXPECT_EQ(failure.Reason(), "longer than 9 bytes");
  }
  // The bound counts across calls: of 6 bytes the first read takes 4, the second the remaining 2,
  // and the third returns 0 although the file holds four more.
  InputFile file(path, 6);
  char buffer[4];
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 2u);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
}

}  // namespace
}  // namespace fablemoor
