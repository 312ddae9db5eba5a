#include "files/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>

#include "files/input_file.h"

namespace fablemoor {

namespace {

// Links followed before a chain counts as a loop, as the host counts them.
constexpr int kMaxLinks = 40;

// Temporary names: ".~", eight hex digits from the final name, six random
// characters. They fit in any directory the final name fits in, and tell
// which name a leftover belongs to.
constexpr std::string_view kTemporaryMark = ".~";
constexpr std::size_t kTemporaryNameLength = 16;

[[noreturn]] void Fail(int error_number, const std::string& path) {
  FailOnHostError(error_number, path);
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The start of every temporary name for the final name `base`.
std::string TemporaryPrefix(std::string_view base) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : base) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  static const char kHex[] = "0123456789abcdef";
  std::string prefix(kTemporaryMark);
  for (int shift = 28; shift >= 0; shift -= 4) prefix.push_back(kHex[(hash >> shift) & 15]);
  return prefix;
}

std::string TemporaryName(const std::string& prefix) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name = prefix;
  while (name.size() < kTemporaryNameLength) name.push_back(kLetters[pick(random)]);
  return name;
}

// Removes the temporary files for `base` that no running replacement holds:
// the leftovers of a program killed before its file got its final name. A
// replacement holds a lock on its temporary file for as long as it lives.
void RemoveLeftovers(int directory_fd, const std::string& base) {
  const std::string prefix = TemporaryPrefix(base);
  const int listing_fd = ::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0) return;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.size() != kTemporaryNameLength || !name.starts_with(prefix)) continue;
    const int fd =
        ::openat(directory_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(directory_fd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(listing);
}

// Opening the file for writing is refused exactly when the host would refuse
// to let a program write it (a read-only file, a directory); the rename that
// replaces it would not check that.
void CheckWritable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail(errno, path);
  ::close(fd);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The errors by which a file system says it has no unnamed files.
bool NoUnnamedFiles(int error_number) {
  return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

// Gives the unnamed file `fd` a name in the directory: through /proc, which
// any program may, else directly, which takes a privilege.
int LinkUnnamed(int fd, int directory_fd, const char* name) {
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc_path.c_str(), directory_fd, name, AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST) return -1;
  return ::linkat(fd, "", directory_fd, name, AT_EMPTY_PATH);
}

// One replacement, its file descriptors and its temporary name.
class Replacement {
 public:
  Replacement(const std::string& path, const FileLayer& layer) : path_(path), layer_(layer) {}
  ~Replacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlinkat(directory_fd_, temporary_.c_str(), 0);
    if (lock_fd_ >= 0) ::close(lock_fd_);
    if (directory_fd_ >= 0) ::close(directory_fd_);
  }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void Run(std::string_view bytes) {
    mode_t mode = NewFileMode();
    struct stat existing {};
    if (::stat(path_.c_str(), &existing) == 0) {
      if (!S_ISREG(existing.st_mode))
        throw FileFailure(FailureCode::kOtherFileError, "not a regular file");
      CheckWritable(path_);
      mode = existing.st_mode & 07777;
    }
    directory_fd_ = ::open(DirectoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory_fd_ < 0) Fail(errno, path_);
    const std::string base = BaseNameOf(path_);
    RemoveLeftovers(directory_fd_, base);
    const std::string prefix = TemporaryPrefix(base);

    fd_ = layer_.open_unnamed(directory_fd_, mode);
    if (fd_ >= 0) {
      Lock();  // no other program can reach a file without a name
      Fill(bytes, mode);
      if (NameUnnamed(prefix)) return MoveIntoPlace(base);
      // No way to name an unnamed file here: write a named one instead.
      CloseFile();
      ::close(lock_fd_);
      lock_fd_ = -1;
    } else if (!NoUnnamedFiles(errno)) {
      Fail(errno, path_);
    }
    OpenNamed(prefix, mode);
    Fill(bytes, mode);
    MoveIntoPlace(base);
  }

 private:
  // The contents, with the mode, flushed to the disk.
  void Fill(std::string_view bytes, mode_t mode) {
    if (::fchmod(fd_, mode) != 0) Fail(errno, path_);
    Write(bytes);
    if (layer_.fsync(fd_) != 0) Fail(errno, path_);
  }

  // Gives the unnamed file a temporary name; false when the host allows no
  // way to name it.
  bool NameUnnamed(const std::string& prefix) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = TemporaryName(prefix);
      if (layer_.link_unnamed(fd_, directory_fd_, name.c_str()) == 0) {
        temporary_ = name;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  void MoveIntoPlace(const std::string& base) {
    CloseFile();
    if (layer_.rename(directory_fd_, temporary_.c_str(), base.c_str()) != 0) Fail(errno, path_);
    temporary_.clear();
    // Makes the new name reach the disk along with the contents; a host that
    // cannot flush a directory loses nothing the game relies on.
    ::fsync(directory_fd_);
  }

  // A new temporary file with a name, locked. One that another replacement
  // took for a leftover before the lock was on it is left to that one.
  void OpenNamed(const std::string& prefix, mode_t mode) {
    for (int attempt = 0;; ++attempt) {
      const std::string name = TemporaryName(prefix);
      fd_ = ::openat(directory_fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        if (Lock()) {
          temporary_ = name;
          return;
        }
        ::close(fd_);
        fd_ = -1;
        ::close(lock_fd_);
        lock_fd_ = -1;
        errno = EEXIST;
      }
      if (errno != EEXIST || attempt == 100) Fail(errno, path_);
    }
  }

  // The lock that tells a later replacement this temporary file is in use; a
  // second descriptor keeps it until the file has its final name. False only
  // when another program holds a lock on the file; a file system without
  // locks goes without.
  bool Lock() {
    lock_fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock_fd_ < 0) Fail(errno, path_);
    return ::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
  }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = layer_.write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) Fail(errno, path_);
      if (written == 0) Fail(EIO, path_);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void CloseFile() {
    const int closed = layer_.close(fd_);
    fd_ = -1;
    if (closed != 0) Fail(errno, path_);
  }

  const std::string& path_;
  const FileLayer& layer_;
  int directory_fd_ = -1;
  int fd_ = -1;
  int lock_fd_ = -1;
  std::string temporary_;
};

}  // namespace

const FileLayer& HostFileLayer() {
  static const FileLayer layer = {
      [](int directory_fd, mode_t mode) {
        return ::openat(directory_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
      },
      LinkUnnamed,
      [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](int directory_fd, const char* from, const char* to) {
        return ::renameat(directory_fd, from, directory_fd, to);
      },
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
  // The host follows that many links: only a link after the last is a loop.
  std::error_code error;
  if (!std::filesystem::is_symlink(current, error)) return current.string();
  Fail(ELOOP, path);
}

void ReplaceFile(const std::string& path, std::string_view bytes, const FileLayer& layer) {
  Replacement replacement(path, layer);
  replacement.Run(bytes);
}

}  // namespace fablemoor
