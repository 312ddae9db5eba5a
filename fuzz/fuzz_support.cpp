/*
 * Gives the fuzz targets a private directory for their files and a way to stop on a broken
 * expectation. The directory comes into being when a helper first asks for its path, and the
 * writing, reading and clearing helpers then share it for the whole process. Files therefore
 * outlast an input unless the target clears them or writes over them.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fablemoor::fuzz {

namespace fs = std::filesystem;

namespace {

class Scratch {
 public:
  Scratch() {
    // In memory where the host has it: SAVE flushes every file to the disk.
    std::error_code error;
    // The error code overload returns false instead of throwing, so a host without /dev/shm falls
    // back to the temporary directory.
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "fablemoor-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the buffer, so the pattern must be writable and holds the
    // real path only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    // A run may leave the directory without write permission, which would block the removal.
    // Errors are ignored because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

void Expect(bool holds, std::string_view what) {
  if (holds) return;
  // A string_view need not end in a null byte, so the length is passed along.
  std::fprintf(stderr, "fuzz expectation failed: %.*s\n", static_cast<int>(what.size()),
               what.data());
  // abort runs no static destructors, so the scratch directory stays on the disk after a failure.
  std::abort();
}

const std::string& ScratchDirectory() {
  static const Scratch scratch;
  return scratch.Path();
}

// Keeps a descriptor of the old directory, not its name, so fchdir can return there without
// resolving a path.
InScratchDirectory::InScratchDirectory()
    : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  Expect(previous_ >= 0 && ::chdir(ScratchDirectory().c_str()) == 0,
         "the scratch directory can be entered");
}

InScratchDirectory::~InScratchDirectory() {
  Expect(::fchdir(previous_) == 0, "the previous directory can be entered again");
  ::close(previous_);
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchDirectory() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write error such as a full disk shows in the check below.
  out.close();
  Expect(static_cast<bool>(out), "the scratch file can be written");
  return path;
}

// A missing file reads as an empty string, just like an empty one.
std::string ReadScratchFile(const std::string& name) {
  std::ifstream in(ScratchDirectory() + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ClearScratchDirectory() {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(ScratchDirectory(), ignored)) {
    // Clearing removes subdirectories too but keeps the scratch directory itself, which may be the
    // current one.
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(entry.path(), ignored);
  }
}

// Shortens the caller's view, so successive calls walk through the input.
std::uint8_t TakeByte(std::string_view& input) {
  if (input.empty()) return 0;
  const auto byte = static_cast<std::uint8_t>(input.front());
  input.remove_prefix(1);
  return byte;
}

}  // namespace fablemoor::fuzz
