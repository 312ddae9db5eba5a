#include "app/plain_face.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace fablemoor {

namespace {

// Whether standard output is open. When it is not, /dev/null takes its place,
// so that no file the game opens later becomes standard output by chance.
int StandardOutputError() {
  if (::fcntl(STDOUT_FILENO, F_GETFD) >= 0) return 0;
  const int error_number = errno;
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0 && null != STDOUT_FILENO) {
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  return error_number;
}

}  // namespace

PlainFace::PlainFace()
    : closed_error_(StandardOutputError()),
      buffer_(STDOUT_FILENO, /*owns=*/false),
      out_(&buffer_),
      console_(std::cin, out_, !::isatty(STDIN_FILENO), [this] { CheckOutput(); }) {
  std::ios::sync_with_stdio(false);
}

void PlainFace::CheckOutput() {
  out_.flush();
  const int error_number = closed_error_ ? closed_error_ : buffer_.Error();
  if (error_number != 0) throw OutputFailed(std::strerror(error_number));
}

}  // namespace fablemoor
