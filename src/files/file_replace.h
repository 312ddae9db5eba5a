// Replaces a file's contents as one step: the new bytes go to a file without a
// name in the same directory, which gets a short temporary name and is moved
// over the target only once it is complete and flushed to the disk. A failure
// leaves the old file as it was, and a program killed half-way leaves nothing
// behind. Where the file system has no unnamed files the temporary file is
// named from the start; the next replacement of the same name removes what a
// killed program left of it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace fablemoor {

// The host calls the replacement makes; a test can put a failing layer in
// their place. Each returns what the host call of the same name returns and
// sets errno on failure.
struct FileLayer {
  // An unnamed file open for writing in the directory `directory_fd`, as
  // openat(directory_fd, ".", O_TMPFILE | O_WRONLY, mode) gives it.
  std::function<int(int directory_fd, mode_t mode)> open_unnamed;
  // Gives the unnamed file `fd` the name `name` in the directory
  // `directory_fd`, as linkat does.
  std::function<int(int fd, int directory_fd, const char* name)> link_unnamed;
  std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  // renameat with both names in the directory `directory_fd`.
  std::function<int(int directory_fd, const char* from, const char* to)> rename;
};

// The plain host calls.
const FileLayer& HostFileLayer();

// The file a path names once symbolic links are followed: the path itself when
// it is no link, or the file the last link in the chain points to, which need
// not exist yet. Raises a Failure for a loop of links.
std::string FollowLinks(const std::string& path);

// Writes `bytes` to a temporary file next to `path` and moves it over `path`.
// An existing file keeps its permission bits; a file that may not be written
// is refused as opening it for writing would refuse it, and an existing file
// that is not a regular file (a device, a FIFO, a directory) is refused with
// FailureCode::kOtherFileError. Raises a FileFailure with the code of the host
// error; the temporary file is then removed and `path` is untouched.
void ReplaceFile(const std::string& path, std::string_view bytes,
                 const FileLayer& layer = HostFileLayer());

}  // namespace fablemoor
