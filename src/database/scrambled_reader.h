// Reads an adventure database file and gives its lines one at a time,
// unscrambled. The lines are split as stored_lines.h splits them: at CR (line
// feeds right after it are skipped), and byte 26 ends the file.
#pragma once

#include <cstdint>
#include <string>

#include "database/stored_lines.h"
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
  // Reads the file, up to the most a database can hold; raises a Failure with
  // the host error's code when it cannot, and with FailureCode::kOtherFileError
  // when it is no regular file.
  ScrambledLineReader(const std::string& path, std::uint8_t key);
  ScrambledLineReader(const ScrambledLineReader&) = delete;
  ScrambledLineReader& operator=(const ScrambledLineReader&) = delete;

  // The next line, unscrambled. Raises Failure(kInputPastEnd) when the file has
  // no further line, and Failure(kBadRecord) for a line longer than 255
  // characters or a byte above the key.
  std::string ReadScrambledLine();
  // True when the file holds no further line.
  bool AtEnd() const { return lines_.AtEnd(); }

 private:
  std::string bytes_;
  StoredLineSplitter lines_;
  std::uint8_t key_;
};

}  // namespace fablemoor
