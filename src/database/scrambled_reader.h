// Reads the lines of an adventure database file one at a time and unscrambles
// them. Lines end at CR (line feeds right after it are skipped); byte 26 ends
// the file.
#pragma once

#include <cstdint>
#include <string>

#include "files/input_file.h"
#include "model/adventure_model.h"

namespace fablemoor {

inline constexpr std::size_t MaxDatabaseLine = 255;
// The lines of the largest database: the header, every place, object and rule
// slot in use, the finale and the introduction.
inline constexpr std::size_t MaxDatabaseLines =
    1 + PlaceCount * (PlaceTextFields + PlaceInfoFields + 3 * DirectionCount) +
    ObjectCount * ObjectFields + RuleCount * RuleFields + FinaleLineCount + IntroLineCount;
// The most a database file can hold: those lines at their longest, each with
// CR LF, and the end-of-file byte. The reader reads no further.
inline constexpr std::size_t MaxDatabaseBytes = MaxDatabaseLines * (MaxDatabaseLine + 2) + 1;

class ScrambledLineReader {
 public:
  // Opens the file; raises a Failure with the host error's code when it cannot,
  // and with FailureCode::kOtherFileError when it is no regular file.
  ScrambledLineReader(const std::string& path, std::uint8_t key);
  ScrambledLineReader(const ScrambledLineReader&) = delete;
  ScrambledLineReader& operator=(const ScrambledLineReader&) = delete;

  // The next line, unscrambled. Raises Failure(kInputPastEnd) when the file has
  // no further line, and Failure(kBadRecord) for a line longer than 255
  // characters or a byte above the key.
  std::string ReadScrambledLine();
  // True when the file holds no further line.
  bool AtEnd();

 private:
  // The next raw byte without taking it, or -1 at the end of the file.
  int PeekByte();
  void Fill();

  InputFile file_;
  std::uint8_t key_;
  unsigned char buffer_[65536];
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
};

}  // namespace fablemoor
