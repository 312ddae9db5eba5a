// Output files: opening one destroys nothing that must be kept, and a write
// that fails is kept as an error while the writing goes on.
#include "files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>

#include "files/input_file.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::ReadFile;
using testing::TempDirectory;
using testing::WriteFile;

namespace fs = std::filesystem;

TEST(OutputFile, OpensANewOrRegularFileAndNothingThatMustBeKept) {
  TempDirectory directory;
  const std::string kept = directory.File("KEPT.ADV");
  WriteFile(kept, "adventure");
  fs::create_symlink("KEPT.ADV", directory.File("symbol"));
  fs::create_hard_link(kept, directory.File("linked"));
  ASSERT_EQ(::mkfifo(directory.File("pipe").c_str(), 0600), 0);
  struct Case {
    std::string path;
    FailureCode code;
    std::string reason;
  };
  const Case cases[] = {
      {kept, FailureCode::kAccessDenied, "the same file as " + kept},
      {directory.File("symbol"), FailureCode::kAccessDenied, "the same file as " + kept},
      {directory.File("linked"), FailureCode::kAccessDenied, "the same file as " + kept},
      {directory.File("pipe"), FailureCode::kOtherFileError, "not a regular file"},
      {directory.Path(), FailureCode::kOtherFileError, "not a regular file"},
      {"/dev/null", FailureCode::kOtherFileError, "not a regular file"},
      {directory.File("no/such"), FailureCode::kPathNotFound, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ::close(OpenOutputFile(c.path, kept));
      ADD_FAILURE() << "opened";
    } catch (const FileFailure& failure) {
      EXPECT_EQ(failure.Code(), c.code);
      EXPECT_EQ(failure.Reason(), c.reason);
    }
  }
  EXPECT_EQ(ReadFile(kept), "adventure");
  EXPECT_TRUE(fs::is_fifo(directory.File("pipe")));
  // A new file is made, an old one written from its start.
  WriteFile(directory.File("old"), "old contents");
  for (const char* name : {"new", "old"}) {
    SCOPED_TRACE(name);
    {
      DescriptorBuffer buffer(OpenOutputFile(directory.File(name), kept), /*owns=*/true);
      std::ostream out(&buffer);
      out << "written";
    }
    EXPECT_EQ(ReadFile(directory.File(name)), "written");
  }
}

// Far more than the buffer holds, character by character and in blocks: every
// byte reaches the file once, in order.
TEST(OutputFile, WritingPastTheBufferKeepsEveryByte) {
  TempDirectory directory;
  std::string text;
  for (int k = 0; text.size() < 30000; ++k)
    text += "row " + std::to_string(k) + " of the transcript\n";
  {
    DescriptorBuffer buffer(OpenOutputFile(directory.File("long"), ""), /*owns=*/true);
    std::ostream out(&buffer);
    for (std::size_t k = 0; k < 20000; ++k) out.put(text[k]);
    out.write(text.data() + 20000, static_cast<std::streamsize>(text.size() - 20000));
    out.flush();
    out << "end\n";
  }
  EXPECT_EQ(ReadFile(directory.File("long")), text + "end\n");
}

TEST(OutputFile, AFailedWriteIsKeptAndTheWritingGoesOn) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  DescriptorBuffer buffer(fd, /*owns=*/true);
  std::ostream out(&buffer);
  EXPECT_EQ(buffer.Error(), 0);
  for (int i = 0; i < 10000; ++i) out << "a line of the transcript\n";
  out.flush();
  EXPECT_TRUE(out.good());
  EXPECT_EQ(buffer.Error(), ENOSPC);
}

// A new file gets what the umask leaves of 0666; a buffer that does not own
// its descriptor leaves it open, one that owns it closes it, and both write
// out what they hold at their end.
TEST(OutputFile, ANewFileTakesTheUmaskAndOnlyAnOwnedDescriptorIsClosed) {
  TempDirectory directory;
  for (const auto& [mask, perms] :
       {std::pair{mode_t{022}, fs::perms(0644)}, std::pair{mode_t{0}, fs::perms(0666)}}) {
    SCOPED_TRACE(mask);
    const std::string path = directory.File("new" + std::to_string(mask));
    const mode_t before = ::umask(mask);
    const int fd = OpenOutputFile(path, "");
    ::umask(before);
    ::close(fd);
    EXPECT_EQ(fs::status(path).permissions(), perms);
  }
  for (const bool owns : {false, true}) {
    SCOPED_TRACE(owns);
    const std::string path = directory.File(owns ? "owned" : "lent");
    const int fd = OpenOutputFile(path, "");
    {
      DescriptorBuffer buffer(fd, owns);
      std::ostream out(&buffer);
      out << "held";
    }
    EXPECT_EQ(ReadFile(path), "held");
    EXPECT_EQ(::fcntl(fd, F_GETFD) != -1, !owns);
    if (!owns) ::close(fd);
  }
}

}  // namespace
}  // namespace fablemoor
