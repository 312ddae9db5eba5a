/*
 * Translates between host error numbers, failure codes and the texts shown for them.
 * FailureFromErrno turns an errno value into a code, asking the file system only when a file is
 * missing. The text functions then look the code up, and LoadFailureText builds on
 * FileFailureMessage. The lookups keep no state, and the views they return point at string
 * literals, so they stay valid for the whole run.
 */
#include "model/failure.h"

#include <sys/stat.h>

#include <cerrno>

namespace fablemoor {

const char* Failure::what() const noexcept {
  // data() serves as a C string only because FailureName returns whole literals, which end in a
  // null character; a view cut from a longer text would break this.
  return FailureName(code_).data();
}

std::string_view FailureName(FailureCode code) {
  switch (code) {
    case FailureCode::kOverflow:
      return "overflow";
    case FailureCode::kBadFileName:
      return "bad file name";
    case FailureCode::kFileNotFound:
      return "file not found";
    case FailureCode::kDeviceError:
      return "device input/output error";
    case FailureCode::kDiskFull:
      return "disk full";
    case FailureCode::kInputPastEnd:
      return "input past end of file";
    case FailureCode::kBadRecord:
      return "bad record in file";
    case FailureCode::kTooManyFiles:
      return "too many files open";
    case FailureCode::kDeviceNotPresent:
      return "device not present";
    case FailureCode::kWriteProtected:
      return "disk write-protected";
    case FailureCode::kDriveNotReady:
      return "drive not ready";
    case FailureCode::kAccessDenied:
      return "access denied";
    case FailureCode::kPathNotFound:
      return "path not found";
    case FailureCode::kNotAGameFile:
      return "not a game-state file";
    case FailureCode::kOtherFileError:
      return "file error";
  }
  // Reached only by a value that is no enumerator; with no default case, compilers can warn when a
  // new code lacks a name.
  return "unknown failure";
}

std::string_view FileFailureMessage(FailureCode code) {
  switch (code) {
    case FailureCode::kDriveNotReady:
      return "Drive not ready ";
    case FailureCode::kFileNotFound:
      return "File not found ";
    case FailureCode::kDeviceError:
      return "Device error";
    case FailureCode::kDiskFull:
      return "Disk full";
    case FailureCode::kTooManyFiles:
      return "Too many files";
    case FailureCode::kWriteProtected:
      return "Write protected";
    case FailureCode::kDeviceNotPresent:
      return "Device not present";
    // These codes have no message of their own; LoadFailureText relies on the empty text to
    // recognise them.
    case FailureCode::kOverflow:
    case FailureCode::kBadFileName:
    case FailureCode::kInputPastEnd:
    case FailureCode::kBadRecord:
    case FailureCode::kAccessDenied:
    case FailureCode::kPathNotFound:
    case FailureCode::kNotAGameFile:
    case FailureCode::kOtherFileError:
      return "";
  }
  return "";
}

std::string LoadFailureText(FailureCode code) {
  std::string_view message = FileFailureMessage(code);
  // Without this return, a code with no message would give a bare " - ".
  if (message.empty()) return "";
  // "File not found " has 15 characters, the last non-blank at index 13, so 15 - 14 = 1 is cut;
  // "Disk full" loses none.
  message.remove_suffix(message.size() - (message.find_last_not_of(' ') + 1));
  return std::string(message) + " - ";
}

namespace {

bool DirectoryOfExists(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // A bare name, or the default empty path, lies in the current directory, which is taken to
  // exist.
  if (slash == std::string_view::npos) return true;
  // "games/a" gives "games", while "/a" keeps its slash and gives "/". The copy supplies the
  // terminating null that stat needs.
  const std::string directory(path.substr(0, slash == 0 ? 1 : slash));
  struct stat info {};
  return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FailureCode FailureFromErrno(int error_number, std::string_view path) {
  switch (error_number) {
    case ENOENT:
      return DirectoryOfExists(path) ? FailureCode::kFileNotFound : FailureCode::kPathNotFound;
    case ENOTDIR:
      return FailureCode::kPathNotFound;
    case EIO:
      return FailureCode::kDeviceError;
    case ENOSPC:
    // A used-up disk quota counts as a full disk.
    case EDQUOT:
      return FailureCode::kDiskFull;
    case EMFILE:
    case ENFILE:
      return FailureCode::kTooManyFiles;
    case EROFS:
      return FailureCode::kWriteProtected;
    case ENODEV:
    case ENXIO:
      return FailureCode::kDeviceNotPresent;
    case EACCES:
    case EPERM:
      return FailureCode::kAccessDenied;
    case ENAMETOOLONG:
    case EINVAL:
      return FailureCode::kBadFileName;
    default:
      return FailureCode::kOtherFileError;
  }
}

}  // namespace fablemoor
