// Output the program writes as it goes (a transcript, plain mode's stdout):
// a stream buffer on a file descriptor that keeps the first host error and
// drops what comes after it, so that a full disk never stops the game, and
// the opening of a transcript file, which may destroy nothing.
#pragma once

#include <streambuf>
#include <string>

namespace fablemoor {

class DescriptorBuffer : public std::streambuf {
 public:
  // Writes to `fd`, which it closes at the end when it `owns` it.
  DescriptorBuffer(int fd, bool owns);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // The host error number of the first write that failed, or 0.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void WriteOut(const char* data, std::size_t size);

  int fd_;
  bool owns_;
  int error_ = 0;
  char buffer_[8192];
};

// Opens `path` for writing from its start, creating it when it is missing.
// Refuses, before anything is changed, a file that is not a regular file and
// the file `keep` names (the same file by device and inode, whatever links
// lead to it). Raises a FileFailure; returns the file descriptor.
int OpenOutputFile(const std::string& path, const std::string& keep);

}  // namespace fablemoor
