/*
 * Compares file statuses, never path texts, and opens no file.
 */
#include "files/same_file.h"

namespace fablemoor {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool NamesSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // Any stat failure, even a refused directory, gives false.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         SameFile(first, second);
}

}  // namespace fablemoor
