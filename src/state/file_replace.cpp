#include "state/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "model/failure.h"

namespace fablemoor {

namespace {

// Links followed before a chain counts as a loop, as the host counts them.
constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(int error_number, const std::string& path) {
  throw Failure(FailureFromErrno(error_number, path));
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opening the file for writing is refused exactly when the host would refuse
// to let a program write it (a read-only file, a directory); the rename that
// replaces it would not check that.
void CheckWritable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail(errno, path);
  ::close(fd);
}

// Makes the new file's contents reach the disk along with its name; a host
// that cannot flush a directory loses nothing the game relies on.
void FlushDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

const FileLayer& HostFileLayer() {
  static const FileLayer layer = {
      [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](const char* from, const char* to) { return ::rename(from, to); },
  };
  return layer;
}

std::string FollowLinks(const std::string& path) {
  std::filesystem::path current = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) Fail(error.value(), path);
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  Fail(ELOOP, path);
}

void ReplaceFile(const std::string& path, std::string_view bytes, const FileLayer& layer) {
  mode_t mode = NewFileMode();
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    CheckWritable(path);
    mode = existing.st_mode & 07777;
  }
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) Fail(errno, path);
  // Every failure from here on closes and removes the temporary file.
  const auto give_up = [&](int error_number) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    Fail(error_number, path);
  };
  if (::fchmod(fd, mode) != 0) give_up(errno);
  while (!bytes.empty()) {
    const ssize_t written = layer.write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) give_up(errno);
    if (written == 0) give_up(EIO);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (layer.fsync(fd) != 0) give_up(errno);
  const int closed = layer.close(fd);
  fd = -1;
  if (closed != 0) give_up(errno);
  if (layer.rename(temporary.c_str(), path.c_str()) != 0) give_up(errno);
  FlushDirectory(DirectoryOf(path));
}

}  // namespace fablemoor
