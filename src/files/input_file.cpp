/*
 * Turns a path into the bytes of a regular file, within a byte budget fixed when the file is
 * opened. ReadWholeFile calls ReadFileUpTo, which drains an InputFile through Read until it
 * returns 0. Host errors pass through FailOnHostError and leave as exceptions, so a caller has no
 * result code to test.
 */
#include "files/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fablemoor {

namespace {

[[noreturn]] void FailNotRegular() {
  throw FileFailure(FailureCode::kOtherFileError, "not a regular file");
}

}  // namespace

void FailOnHostError(int error_number, const std::string& path) {
  throw FileFailure(FailureFromErrno(error_number, path), std::strerror(error_number));
}

InputFile::InputFile(const std::string& path, std::size_t bound) : path_(path), left_(bound) {
  // A name that leads to something other than a regular file is not even
  // opened, as opening some devices does something; the check after the open
  // covers a file changed in between.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) FailNotRegular();
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) FailOnHostError(errno, path);
  if (::fstat(fd_, &status_) != 0) {
    // Saved first because close may change errno. The descriptor is closed by hand, as no
    // destructor runs for an object whose constructor throws.
    const int error_number = errno;
    ::close(fd_);
    FailOnHostError(error_number, path);
  }
  if (!S_ISREG(status_.st_mode)) {
    ::close(fd_);
    FailNotRegular();
  }
  // Non-blocking mode was wanted only for the open; if the flags can't be read, the descriptor
  // stays as it is.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

InputFile::~InputFile() {
  ::close(fd_);
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  // Once the budget is spent this makes size 0, so the bound looks like the end of the file to the
  // caller.
  if (size > left_) size = left_;
  if (size == 0) return 0;
  for (;;) {
    const ssize_t count = ::read(fd_, buffer, size);
    if (count >= 0) {
      left_ -= static_cast<std::size_t>(count);
      return static_cast<std::size_t>(count);
    }
    // A read interrupted by a signal is tried again.
    if (errno != EINTR) FailOnHostError(errno, path_);
  }
}

std::string ReadFileUpTo(const std::string& path, std::size_t bound) {
  InputFile file(path, bound);
  std::string bytes;
  const auto size = file.Status().st_size;
  // The size is only a hint for the allocation; the loop below decides how much is read.
  bytes.reserve(size > 0 && static_cast<std::size_t>(size) < bound ? static_cast<std::size_t>(size)
                                                                   : 0);
  char buffer[65536];
  for (std::size_t count; (count = file.Read(buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, count);
  return bytes;
}

std::string ReadWholeFile(const std::string& path, std::size_t bound) {
  // One byte beyond the bound tells a full file from a longer one: with a bound of 100, 100 bytes
  // pass, while a longer file yields 101 and is refused.
  std::string bytes = ReadFileUpTo(path, bound + 1);
  if (bytes.size() > bound)
    throw FileFailure(FailureCode::kOtherFileError,
                      "longer than " + std::to_string(bound) + " bytes");
  return bytes;
}

}  // namespace fablemoor
