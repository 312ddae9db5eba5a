// The player's messages for each failure code: the line SAVE and LOAD print
// and the text of the load failure report, for every code the game knows; and
// host errors as failure codes, a missing file told from a missing directory.
#include "model/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace fablemoor {
namespace {

TEST(FileFailureMessage, EveryCodeHasItsLineAndItsLoadReportText) {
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

TEST(FailureFromErrno, NamesWhatTheHostReports) {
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
