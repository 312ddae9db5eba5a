// Failures of file and conversion operations. A Failure carries only its code;
// the handler armed at that moment decides what the player sees.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace fablemoor {

// The failure codes the game knows. The file codes with a message of their own
// are those listed first; the others have no text in any report.
enum class FailureCode : int {
  kOverflow = 6,      // a number outside the 16-bit range
  kBadFileName = 52,  // a name the file system does not accept
  kFileNotFound = 53,
  kDeviceError = 57,  // an input/output error
  kDiskFull = 61,
  kInputPastEnd = 62,  // a file that ends before the lines it must hold
  kBadRecord = 63,     // a database line that is too long or cannot be unscrambled
  kTooManyFiles = 67,
  kDeviceNotPresent = 68,
  kWriteProtected = 70,  // a read-only file system
  kDriveNotReady = 71,
  kAccessDenied = 75,    // access to the file refused
  kPathNotFound = 76,    // a missing directory in the path
  kNotAGameFile = 90,    // a game-state save refused to replace another kind of file
  kOtherFileError = 99,  // any other host error
};

class Failure : public std::exception {
 public:
  explicit Failure(FailureCode code) : code_(code) {}
  FailureCode Code() const { return code_; }
  const char* what() const noexcept override;

 private:
  FailureCode code_;
};

// A short lower-case name of the failure, for error reports ("file not found").
std::string_view FailureName(FailureCode code);

// The message the game shows the player for a file failure, exactly as SAVE
// and LOAD print it on its own line ("File not found ", "Disk full"), or an
// empty text for a code that has none.
std::string_view FileFailureMessage(FailureCode code);

// The same message as the load failure report shows it before "Press space.":
// without its trailing blanks and followed by " - " ("Disk full - "), or empty.
std::string LoadFailureText(FailureCode code);

// The failure code for a host error number (errno) met while opening or using
// the file at `path`. A missing file whose directory is missing too is a
// missing path, not a missing file.
FailureCode FailureFromErrno(int error_number, std::string_view path = {});

}  // namespace fablemoor
