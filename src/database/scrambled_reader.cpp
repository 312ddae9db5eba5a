#include "database/scrambled_reader.h"

#include <cstring>

#include "database/scramble.h"
#include "model/failure.h"

namespace fablemoor {

namespace {

// Unscrambles `length` bytes in place; false when a byte lies above the key.
// One plain loop, which the compiler can vectorise.
bool UnscrambleInPlace(unsigned char* run, std::size_t length, unsigned char key) {
  unsigned char highest = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char stored = run[i];
    highest = stored > highest ? stored : highest;
    run[i] = static_cast<unsigned char>(key - stored);
  }
  return highest <= key;
}

}  // namespace

ScrambledLineReader::ScrambledLineReader(const std::string& path, std::uint8_t key) : key_(key) {
  InputFile file(path, MaxDatabaseBytes);
  // Room for the size the file has now; a file that grows meanwhile is read on,
  // in larger rooms, up to the bound.
  const auto size = file.Status().st_size;
  std::size_t room = size > 0 ? static_cast<std::size_t>(size) + 1 : 4096;
  if (room > MaxDatabaseBytes) room = MaxDatabaseBytes;
  bytes_ = std::make_unique_for_overwrite<char[]>(room);
  try {
    for (std::size_t count; (count = file.Read(bytes_.get() + end_, room - end_)) > 0;) {
      end_ += count;
      if (end_ < room || room == MaxDatabaseBytes) continue;
      const std::size_t larger = room * 2 < MaxDatabaseBytes ? room * 2 : MaxDatabaseBytes;
      auto grown = std::make_unique_for_overwrite<char[]>(larger);
      std::memcpy(grown.get(), bytes_.get(), end_);
      bytes_ = std::move(grown);
      room = larger;
    }
  } catch (const FileFailure& failure) {
    read_failure_ = failure;
  }
  if (const void* mark = std::memchr(bytes_.get(), EndOfFileMark, end_)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - bytes_.get());
    end_marked_ = true;
  }
}

void ScrambledLineReader::RaiseReadFailure() const {
  if (read_failure_ && !end_marked_) throw *read_failure_;
}

bool ScrambledLineReader::AtEnd() {
  if (position_ < end_) return false;
  RaiseReadFailure();
  return true;
}

std::string_view ScrambledLineReader::ReadScrambledLine() {
  if (AtEnd()) throw Failure(FailureCode::kInputPastEnd);
  char* const line = bytes_.get() + position_;
  const std::size_t available = end_ - position_;
  const void* carriage_return = std::memchr(line, CarriageReturn, available);
  const std::size_t length =
      carriage_return ? static_cast<std::size_t>(static_cast<const char*>(carriage_return) - line)
                      : available;
  if (length > MaxDatabaseLine) throw Failure(FailureCode::kBadRecord);
  if (!UnscrambleInPlace(reinterpret_cast<unsigned char*>(line), length, key_))
    throw Failure(FailureCode::kBadRecord);
  position_ += length;
  if (!carriage_return) {
    RaiseReadFailure();  // the line may go on past what could be read
  } else {
    ++position_;
    while (!AtEnd() && bytes_[position_] == static_cast<char>(LineFeed)) ++position_;
  }
  return {line, length};
}

std::unique_ptr<char[]> ScrambledLineReader::TakeBytes() {
  position_ = end_ = 0;
  end_marked_ = true;
  return std::move(bytes_);
}

}  // namespace fablemoor
