#include "database/scrambled_reader.h"

#include <algorithm>
#include <cstring>

#include "database/scramble.h"
#include "model/failure.h"

namespace fablemoor {

namespace {

// Unscrambles `length` bytes into `out`; false when a byte lies above the key.
// Two plain loops, so that the compiler can vectorise both.
bool UnscrambleRun(const unsigned char* __restrict run, std::size_t length, char* __restrict out,
                   unsigned char key) {
  unsigned char highest = 0;
  for (std::size_t i = 0; i < length; ++i) highest = run[i] > highest ? run[i] : highest;
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char>(key - run[i]);
  return highest <= key;
}

}  // namespace

ScrambledLineReader::ScrambledLineReader(const std::string& path, std::uint8_t key)
    : file_(path, MaxDatabaseBytes), key_(key) {}

void ScrambledLineReader::Fill() {
  position_ = 0;
  filled_ = file_.Read(reinterpret_cast<char*>(buffer_), sizeof buffer_);
  if (filled_ == 0) ended_ = true;
}

int ScrambledLineReader::PeekByte() {
  if (ended_) return -1;
  if (position_ == filled_) Fill();
  if (ended_) return -1;
  if (buffer_[position_] == EndOfFileMark) {
    ended_ = true;
    return -1;
  }
  return buffer_[position_];
}

bool ScrambledLineReader::AtEnd() { return PeekByte() < 0; }

std::string ScrambledLineReader::ReadScrambledLine() {
  if (AtEnd()) throw Failure(FailureCode::kInputPastEnd);
  char line[MaxDatabaseLine];
  std::size_t size = 0;
  for (;;) {
    if (position_ == filled_) {
      Fill();
      if (ended_) return std::string(line, size);
    }
    // Take the run of bytes up to the next CR or end mark in the buffer at once.
    const unsigned char* run = buffer_ + position_;
    const std::size_t available = filled_ - position_;
    const void* carriage_return = std::memchr(run, CarriageReturn, available);
    std::size_t length =
        carriage_return ? static_cast<const unsigned char*>(carriage_return) - run : available;
    const void* end_mark = std::memchr(run, EndOfFileMark, length);
    if (end_mark) length = static_cast<const unsigned char*>(end_mark) - run;
    if (size + length > MaxDatabaseLine) throw Failure(FailureCode::kBadRecord);
    if (!UnscrambleRun(run, length, line + size, key_)) throw Failure(FailureCode::kBadRecord);
    size += length;
    position_ += length;
    if (end_mark) {
      ended_ = true;
      return std::string(line, size);
    }
    if (!carriage_return) continue;  // the line goes on in the next buffer
    ++position_;
    while (PeekByte() == LineFeed) ++position_;
    return std::string(line, size);
  }
}

}  // namespace fablemoor
