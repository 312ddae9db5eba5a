// Opens and reads the files the programs take as input. A file is opened
// without waiting (a FIFO or a device never holds up the open), must be a
// regular file, and is read no further than a bound: the most that its format
// can hold. Every fault raises a FileFailure with the code of the host error.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "model/failure.h"

namespace fablemoor {

// A failure of a host file call, with a few words on its cause for the tools
// that print them ("No such file or directory", "not a regular file").
class FileFailure : public Failure {
 public:
  FileFailure(FailureCode code, std::string reason) : Failure(code), reason_(std::move(reason)) {}
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// Raises a FileFailure for the host error number met on `path`.
[[noreturn]] void FailOnHostError(int error_number, const std::string& path);

// One regular file open for reading, read at most up to its bound.
class InputFile {
 public:
  // Opens `path`; a directory, a FIFO, a device or a socket is refused with
  // FailureCode::kOtherFileError before anything is read.
  InputFile(const std::string& path, std::size_t bound);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to `size` bytes into `buffer`: fewer near the end of the file or
  // the bound, and 0 at either.
  std::size_t Read(char* buffer, std::size_t size);
  // The file's status as the host gave it when it was opened.
  const struct stat& Status() const { return status_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::size_t left_;
  struct stat status_ {};
};

// The file's first `bound` bytes, or all of it when it is shorter.
std::string ReadFileUpTo(const std::string& path, std::size_t bound);

// The whole file; one longer than `bound` bytes is refused with
// FailureCode::kOtherFileError.
std::string ReadWholeFile(const std::string& path, std::size_t bound);

}  // namespace fablemoor
