// The player's messages for each failure code: the line SAVE and LOAD print
// and the text of the load failure report, for every code the game knows; and
// host errors as failure codes, a missing file told from a missing directory.
#include "model/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace fablemoor {
namespace {

TEST(Failure, EveryCodeHasItsLineAndItsLoadReportText) {
  struct Case {
    FailureCode code;
    const char* line;
    const char* load_report;
  };
  const Case cases[] = {
      {FailureCode::kOverflow, "", ""},
      {FailureCode::kBadFileName, "", ""},
      {FailureCode::kFileNotFound, "File not found ", "File not found - "},
      {FailureCode::kDeviceError, "Device error", "Device error - "},
      {FailureCode::kDiskFull, "Disk full", "Disk full - "},
      {FailureCode::kInputPastEnd, "", ""},
      {FailureCode::kBadRecord, "", ""},
      {FailureCode::kTooManyFiles, "Too many files", "Too many files - "},
      {FailureCode::kDeviceNotPresent, "Device not present", "Device not present - "},
      {FailureCode::kWriteProtected, "Write protected", "Write protected - "},
      {FailureCode::kDriveNotReady, "Drive not ready ", "Drive not ready - "},
      {FailureCode::kAccessDenied, "", ""},
      {FailureCode::kPathNotFound, "", ""},
      {FailureCode::kNotAGameFile, "", ""},
      {FailureCode::kOtherFileError, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(FileFailureMessage(c.code), c.line);
    EXPECT_EQ(LoadFailureText(c.code), c.load_report);
  }
}

// The names the error reports give, with the numbers each code has in the
// file format's failure list; what() of a failure is its name.
TEST(Failure, EveryCodeHasItsNumberAndItsName) {
  struct Case {
    FailureCode code;
    int number;
    const char* name;
  };
  const Case cases[] = {
      {FailureCode::kOverflow, 6, "overflow"},
      {FailureCode::kBadFileName, 52, "bad file name"},
      {FailureCode::kFileNotFound, 53, "file not found"},
      {FailureCode::kDeviceError, 57, "device input/output error"},
      {FailureCode::kDiskFull, 61, "disk full"},
      {FailureCode::kInputPastEnd, 62, "input past end of file"},
      {FailureCode::kBadRecord, 63, "bad record in file"},
      {FailureCode::kTooManyFiles, 67, "too many files open"},
      {FailureCode::kDeviceNotPresent, 68, "device not present"},
      {FailureCode::kWriteProtected, 70, "disk write-protected"},
      {FailureCode::kDriveNotReady, 71, "drive not ready"},
      {FailureCode::kAccessDenied, 75, "access denied"},
      {FailureCode::kPathNotFound, 76, "path not found"},
      {FailureCode::kNotAGameFile, 90, "not a game-state file"},
      {FailureCode::kOtherFileError, 99, "file error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.code), c.number);
    EXPECT_EQ(FailureName(c.code), c.name);
    EXPECT_EQ(std::string(Failure(c.code).what()), c.name);
    EXPECT_EQ(Failure(c.code).Code(), c.code);
  }
  // A number that names no code still has a name.
  EXPECT_EQ(FailureName(static_cast<FailureCode>(5)), "unknown failure");
  EXPECT_EQ(FileFailureMessage(static_cast<FailureCode>(5)), "");
  EXPECT_EQ(LoadFailureText(static_cast<FailureCode>(5)), "");
}

TEST(Failure, NamesWhatTheHostReports) {
  struct Case {
    int error_number;
    std::string path;
    FailureCode code;
  };
  const Case cases[] = {
      {ENOENT, "NO-SUCH.ADV", FailureCode::kFileNotFound},
      {ENOENT, "/NO-SUCH.ADV", FailureCode::kFileNotFound},  // the root directory is there
      {ENOENT, "/tmp/NO-SUCH.ADV", FailureCode::kFileNotFound},
      {ENOENT, "/no-such-directory/NO-SUCH.ADV", FailureCode::kPathNotFound},
      {ENOENT, "/dev/null/NO-SUCH.ADV", FailureCode::kPathNotFound},  // not a directory
      {ENOTDIR, "/tmp/NO-SUCH.ADV", FailureCode::kPathNotFound},
      {EIO, "X", FailureCode::kDeviceError},
      {ENOSPC, "X", FailureCode::kDiskFull},
      {EDQUOT, "X", FailureCode::kDiskFull},
      {EMFILE, "X", FailureCode::kTooManyFiles},
      {ENFILE, "X", FailureCode::kTooManyFiles},
      {EROFS, "X", FailureCode::kWriteProtected},
      {ENODEV, "X", FailureCode::kDeviceNotPresent},
      {ENXIO, "X", FailureCode::kDeviceNotPresent},
      {EACCES, "X", FailureCode::kAccessDenied},
      {EPERM, "X", FailureCode::kAccessDenied},
      {ENAMETOOLONG, "X", FailureCode::kBadFileName},
      {EINVAL, "X", FailureCode::kBadFileName},
      {EBUSY, "X", FailureCode::kOtherFileError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.error_number) + " " + c.path);
    EXPECT_EQ(FailureFromErrno(c.error_number, c.path), c.code);
  }
}

}  // namespace
}  // namespace fablemoor
