#include "authoring/analysis/playable_adventure.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "database/adventure_loader.h"
#include "model/failure.h"

namespace fablemoor::authoring {

namespace {

// A temporary file holding some bytes, removed when it goes.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes) {
    std::error_code error;
    std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    if (error) directory = "/tmp";
    path_ = (directory / "fablemoor-XXXXXX.ADV").string();
    const int fd = ::mkstemps(path_.data(), 4);
    if (fd < 0) throw Failure(FailureFromErrno(errno, path_));
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(path_.c_str());
        throw Failure(FailureFromErrno(saved, path_));
      }
      written += static_cast<std::size_t>(count);
    }
    ::close(fd);
  }
  ~TemporaryFile() { ::unlink(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<const Adventure> LoadPlayable(std::string_view bytes, std::uint8_t key) {
  const TemporaryFile file(bytes);
  return LoadAdventureDatabase(file.Path(), key);
}

}  // namespace fablemoor::authoring
