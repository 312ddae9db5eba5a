// The player's messages for each failure code: the line SAVE and LOAD print
// and the text of the load failure report, for every code the game knows.
#include "model/failure.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fablemoor
