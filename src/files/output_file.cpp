/*
 * Gathers stream bytes in a fixed array and sends them out when it fills, on a flush and at
 * destruction. One write loop serves all three and stops for good at the first error. Opening
 * checks a file by name, then by descriptor, and empties it last.
 */
#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/input_file.h"
#include "files/same_file.h"

namespace fablemoor {

DescriptorBuffer::DescriptorBuffer(int fd, bool owns) : fd_(fd), owns_(owns) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

DescriptorBuffer::~DescriptorBuffer() {
  // The base destructor writes nothing, so the rest must go out before the close.
  sync();
  if (owns_) ::close(fd_);
}

void DescriptorBuffer::WriteOut(const char* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A zero return sets no errno, so EIO ends the loop.
      error_ = written < 0 ? errno : EIO;
      return;
    }
    // After a short write, say 5000 of 8192 bytes, the next pass sends the other 3192.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  sync();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  // End-of-file here would tell the stream that the write failed.
  return traits_type::not_eof(c);
}

// Always succeeds for the stream: a failed write shows only in Error().
int DescriptorBuffer::sync() {
  WriteOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_, buffer_ + sizeof buffer_);
  return 0;
}

int OpenOutputFile(const std::string& path, const std::string& keep) {
  struct stat kept {};
  const bool keeping = ::stat(keep.c_str(), &kept) == 0;
  const auto refuse = [&](const struct stat& file) {
    if (!S_ISREG(file.st_mode))
      throw FileFailure(FailureCode::kOtherFileError, "not a regular file");
    if (keeping && SameFile(file, kept))
      throw FileFailure(FailureCode::kAccessDenied, "the same file as " + keep);
  };
  // What the name leads to now is not even opened when it must be kept; the
  // check on the open file covers a file changed in between.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0) refuse(named);
  // Without O_TRUNC the contents survive until the checks below pass; O_NONBLOCK keeps a FIFO from
  // holding up the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) FailOnHostError(errno, path);
  struct stat opened {};
  try {
    if (::fstat(fd, &opened) != 0) FailOnHostError(errno, path);
    refuse(opened);
    if (::ftruncate(fd, 0) != 0) FailOnHostError(errno, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Only the open had to return at once; later writes may wait.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace fablemoor
