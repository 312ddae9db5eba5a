// Reads the lines of an adventure database file one at a time and unscrambles
// them. Lines end at CR (line feeds right after it are skipped); byte 26 ends
// the file.
#pragma once

#include <cstdint>
#include <string>

namespace fablemoor {

inline constexpr std::size_t MaxDatabaseLine = 255;

class ScrambledLineReader {
 public:
  // Opens the file; raises a Failure with the host error's code when it cannot.
  ScrambledLineReader(const std::string& path, std::uint8_t key);
  ~ScrambledLineReader();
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

  int fd_;
  std::string path_;
  std::uint8_t key_;
  unsigned char buffer_[65536];
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
};

}  // namespace fablemoor
