// Reads an adventure database file whole and unscrambles it in place, then
// hands out its lines one at a time. Lines end at CR (line feeds
// right after it are skipped); byte 26 ends the file. A line is checked only
// when it is taken, so that what lies past the last line the loader needs is
// never judged.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
  // Opens the file and reads it, up to MaxDatabaseBytes; raises a Failure with
  // the host error's code when it cannot be opened, and with
  // FailureCode::kOtherFileError when it is no regular file. A read that fails
  // part way keeps what came before it: the failure is raised when a line is
  // wanted from beyond that point, as a reader going line by line would meet it.
  ScrambledLineReader(const std::string& path, std::uint8_t key);
  // Reads a copy of database bytes already in memory, up to MaxDatabaseBytes,
  // as the file holding them would be read.
  ScrambledLineReader(std::string_view bytes, std::uint8_t key);
  ScrambledLineReader(const ScrambledLineReader&) = delete;
  ScrambledLineReader& operator=(const ScrambledLineReader&) = delete;

  // The next line, unscrambled; it stays valid while the reader's bytes live
  // (see TakeBytes). Raises Failure(kInputPastEnd) when the file has no further
  // line, and Failure(kBadRecord) for a line longer than 255 characters or a
  // byte above the key.
  std::string_view ReadScrambledLine();
  // True when the file holds no further line.
  bool AtEnd();
  // The file's bytes, which the lines read point into; the reader reads no
  // further line after this.
  std::unique_ptr<char[]> TakeBytes();

 private:
  // Ends the bytes at the first end-of-file byte and unscrambles them.
  void Unscramble();
  // At the end of what was read: raises the failed read's failure, if any
  // came before the end of the file.
  void RaiseReadFailure() const;
  // What the stored byte reads as once unscrambled.
  char Unscrambled(unsigned char stored) const;
  // True when a byte of the line at `start` lay above the key as stored.
  bool AboveKey(std::size_t start, std::size_t length) const;

  std::unique_ptr<char[]> bytes_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;  // the end of the bytes read, or the first end-of-file byte
  bool end_marked_ = false;
  std::optional<FileFailure> read_failure_;
  std::size_t first_above_key_ = 0;  // the first stored byte above the key, or end_
  std::uint8_t key_;
};

}  // namespace fablemoor
