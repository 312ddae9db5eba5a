#include "database/scrambled_reader.h"

#include <cstring>

#include "database/scramble.h"
#include "model/failure.h"

namespace fablemoor {

namespace {

// Unscrambles `length` bytes in place, a block at a time so that the compiler
// can vectorise the loop; returns the offset of the first byte that lay above
// the key, or `length` when none did. The scramble maps bytes one to one, so
// the line ends and the line feeds after them stay as recognisable as before:
// the stored byte s becomes key - s.
std::size_t UnscrambleAll(unsigned char* bytes, std::size_t length, unsigned char key) {
  constexpr std::size_t kBlock = 256;
  std::size_t first_above = length;
  for (std::size_t start = 0; start < length; start += kBlock) {
    const std::size_t size = length - start < kBlock ? length - start : kBlock;
    unsigned char* const block = bytes + start;
    unsigned char highest = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const unsigned char stored = block[i];
      highest = stored > highest ? stored : highest;
      block[i] = static_cast<unsigned char>(key - stored);
    }
    if (highest > key && first_above == length) {
      std::size_t i = 0;
      while (static_cast<unsigned char>(key - block[i]) <= key) ++i;
      first_above = start + i;
    }
  }
  return first_above;
}

}  // namespace

ScrambledLineReader::ScrambledLineReader(const std::string& path, std::uint8_t key) : key_(key) {
  InputFile file(path, MaxDatabaseBytes);
  // Room for the size the file has now; a file that grows meanwhile is read on,
  // in larger rooms, up to the bound.
  const auto size = file.Status().st_size;
  std::size_t room = size > 0 ? static_cast<std::size_t>(size) + 1 : 4096;
  if (room > MaxDatabaseBytes) room = MaxDatabaseBytes;
  bytes_ = std::unique_ptr<char[]>(new char[room]);  // not zero-filled: about to be read into
  try {
    for (std::size_t count; (count = file.Read(bytes_.get() + end_, room - end_)) > 0;) {
      end_ += count;
      if (end_ < room || room == MaxDatabaseBytes) continue;
      const std::size_t larger = room * 2 < MaxDatabaseBytes ? room * 2 : MaxDatabaseBytes;
      auto grown = std::unique_ptr<char[]>(new char[larger]);
      std::memcpy(grown.get(), bytes_.get(), end_);
      bytes_ = std::move(grown);
      room = larger;
    }
  } catch (const FileFailure& failure) {
    read_failure_ = failure;
  }
  Unscramble();
}

ScrambledLineReader::ScrambledLineReader(std::string_view bytes, std::uint8_t key) : key_(key) {
  end_ = bytes.size() < MaxDatabaseBytes ? bytes.size() : MaxDatabaseBytes;
  bytes_ = std::unique_ptr<char[]>(new char[end_ > 0 ? end_ : 1]);
  if (end_ > 0) std::memcpy(bytes_.get(), bytes.data(), end_);
  Unscramble();
}

void ScrambledLineReader::Unscramble() {
  if (const void* mark = std::memchr(bytes_.get(), EndOfFileMark, end_)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - bytes_.get());
    end_marked_ = true;
  }
  first_above_key_ = UnscrambleAll(reinterpret_cast<unsigned char*>(bytes_.get()), end_, key_);
}

char ScrambledLineReader::Unscrambled(unsigned char stored) const {
  return static_cast<char>(key_ - stored);
}

bool ScrambledLineReader::AboveKey(std::size_t start, std::size_t length) const {
  // With a key of 26 or more, the line ends, line feeds and end-of-file byte lie
  // at or below the key, so every byte above it belongs to some line's text.
  if (key_ >= EndOfFileMark) return first_above_key_ >= start && first_above_key_ < start + length;
  for (std::size_t i = start; i < start + length; ++i)
    if (static_cast<unsigned char>(bytes_[i]) > key_) return true;
  return false;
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
  char* const bytes = bytes_.get();
  char* const line = bytes + position_;
  const std::size_t available = end_ - position_;
  const void* line_end = std::memchr(line, Unscrambled(CarriageReturn), available);
  const std::size_t length =
      line_end ? static_cast<std::size_t>(static_cast<const char*>(line_end) - line) : available;
  if (length > MaxDatabaseLine || AboveKey(position_, length))
    throw Failure(FailureCode::kBadRecord);
  std::size_t next = position_ + length;
  if (line_end) {
    const char line_feed = Unscrambled(LineFeed);
    for (++next; next < end_ && bytes[next] == line_feed;) ++next;
  }
  position_ = next;
  // The line, or the line feeds after it, may go on past what could be read.
  if (next == end_) RaiseReadFailure();
  return {line, length};
}

std::unique_ptr<char[]> ScrambledLineReader::TakeBytes() {
  position_ = end_ = 0;
  end_marked_ = true;
  return std::move(bytes_);
}

}  // namespace fablemoor
