#include "model/failure.h"

#include <sys/stat.h>

#include <cerrno>

namespace fablemoor {

const char* Failure::what() const noexcept { return FailureName(code_).data(); }

std::string_view FailureName(FailureCode code) {
  switch (code) {
    case FailureCode::kOverflow: return "overflow";
    case FailureCode::kBadFileName: return "bad file name";
    case FailureCode::kFileNotFound: return "file not found";
    case FailureCode::kDeviceError: return "device input/output error";
    case FailureCode::kDiskFull: return "disk full";
    case FailureCode::kInputPastEnd: return "input past end of file";
    case FailureCode::kBadRecord: return "bad record in file";
    case FailureCode::kTooManyFiles: return "too many files open";
    case FailureCode::kDeviceNotPresent: return "device not present";
    case FailureCode::kWriteProtected: return "disk write-protected";
    case FailureCode::kDriveNotReady: return "drive not ready";
    case FailureCode::kAccessDenied: return "access denied";
    case FailureCode::kPathNotFound: return "path not found";
    case FailureCode::kNotAGameFile: return "not a game-state file";
    case FailureCode::kOtherFileError: return "file error";
  }
  return "unknown failure";
}

namespace {

bool DirectoryOfExists(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return true;
  const std::string directory(path.substr(0, slash == 0 ? 1 : slash));
  struct stat info {};
  return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FailureCode FailureFromErrno(int error_number, std::string_view path) {
  switch (error_number) {
    case ENOENT:
      return DirectoryOfExists(path) ? FailureCode::kFileNotFound : FailureCode::kPathNotFound;
    case ENOTDIR: return FailureCode::kPathNotFound;
    case EIO: return FailureCode::kDeviceError;
    case ENOSPC:
    case EDQUOT: return FailureCode::kDiskFull;
    case EMFILE:
    case ENFILE: return FailureCode::kTooManyFiles;
    case EROFS: return FailureCode::kWriteProtected;
    case ENODEV:
    case ENXIO: return FailureCode::kDeviceNotPresent;
    case EACCES:
    case EPERM: return FailureCode::kAccessDenied;
    case ENAMETOOLONG:
    case EINVAL: return FailureCode::kBadFileName;
    default: return FailureCode::kOtherFileError;
  }
}

}  // namespace fablemoor
