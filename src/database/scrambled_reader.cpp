#include "database/scrambled_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "database/scramble.h"
#include "model/failure.h"

namespace fablemoor {

namespace {
constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kEndOfFileMark = 26;
}  // namespace

ScrambledLineReader::ScrambledLineReader(const std::string& path, std::uint8_t key)
    : path_(path), key_(key) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw Failure(FailureFromErrno(errno, path));
}

ScrambledLineReader::~ScrambledLineReader() { ::close(fd_); }

void ScrambledLineReader::Fill() {
  position_ = 0;
  filled_ = 0;
  for (;;) {
    const ssize_t count = ::read(fd_, buffer_, sizeof buffer_);
    if (count > 0) {
      filled_ = static_cast<std::size_t>(count);
      return;
    }
    if (count == 0) {
      ended_ = true;
      return;
    }
    if (errno != EINTR) throw Failure(FailureFromErrno(errno, path_));
  }
}

int ScrambledLineReader::PeekByte() {
  if (ended_) return -1;
  if (position_ == filled_) Fill();
  if (ended_) return -1;
  if (buffer_[position_] == kEndOfFileMark) {
    ended_ = true;
    return -1;
  }
  return buffer_[position_];
}

int ScrambledLineReader::NextByte() {
  const int byte = PeekByte();
  if (byte >= 0) ++position_;
  return byte;
}

bool ScrambledLineReader::AtEnd() { return PeekByte() < 0; }

std::string ScrambledLineReader::ReadScrambledLine() {
  if (AtEnd()) throw Failure(FailureCode::kInputPastEnd);
  std::string line;
  for (;;) {
    const int byte = NextByte();
    if (byte < 0) return line;
    if (byte == kCarriageReturn) {
      while (PeekByte() == kLineFeed) ++position_;
      return line;
    }
    const int character = Unscramble(static_cast<unsigned char>(byte), key_);
    if (character < 0 || line.size() == MaxDatabaseLine) throw Failure(FailureCode::kBadRecord);
    line.push_back(static_cast<char>(character));
  }
}

}  // namespace fablemoor
