#include "database/scrambled_reader.h"

#include "database/scramble.h"
#include "files/input_file.h"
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
    : bytes_(ReadFileUpTo(path, MaxDatabaseBytes)), lines_(bytes_), key_(key) {}

std::string ScrambledLineReader::ReadScrambledLine() {
  if (lines_.AtEnd()) throw Failure(FailureCode::kInputPastEnd);
  LineEnd end;
  const std::string_view stored = lines_.Next(end);
  if (stored.size() > MaxDatabaseLine) throw Failure(FailureCode::kBadRecord);
  std::string line(stored.size(), '\0');
  if (!UnscrambleRun(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(),
                     line.data(), key_))
    throw Failure(FailureCode::kBadRecord);
  return line;
}

}  // namespace fablemoor
