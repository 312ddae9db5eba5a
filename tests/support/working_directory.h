// Test helpers for files whose names are relative to the current directory or
// found through the environment: a scope that works in another directory, one
// that sets an environment variable, and a tmpfs mounted for one test where the
// host allows it.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace fablemoor::testing {

// Changes the current directory for its lifetime.
class InDirectory {
 public:
  explicit InDirectory(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// Sets the environment variable `name` for its lifetime, then puts back what
// it was, or unsets it if it was not set.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A tmpfs mounted at an existing directory with the given options ("size=4k",
// "ro"), unmounted at the end. Mounted() is false where the host refuses
// (no privilege, no tmpfs), and the test should skip.
class ScopedTmpfs {
 public:
  ScopedTmpfs(const std::string& directory, const std::string& options, unsigned long flags = 0)
      : directory_(directory) {
    mounted_ = ::mount("tmpfs", directory.c_str(), "tmpfs", flags, options.c_str()) == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~ScopedTmpfs() {
    if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
  }
  ScopedTmpfs(const ScopedTmpfs&) = delete;
  ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }
  // Makes the mounted file system read-only.
  bool MakeReadOnly() {
    return ::mount("tmpfs", directory_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::string directory_;
  bool mounted_ = false;
  std::string error_;
};

}  // namespace fablemoor::testing
