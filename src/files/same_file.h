// Whether two names lead to one file: the same device and inode, whichever
// links, hard links, detours through other folders or (on a file system that
// folds case) spellings lead there. The programs check every file they write
// against the files they read with it, so that no output replaces an input.
#pragma once

#include <sys/stat.h>

#include <string>

namespace fablemoor {

// Whether two statuses, as stat or fstat gave them, are of one file.
bool SameFile(const struct stat& a, const struct stat& b);

// Whether `a` and `b` both name an existing file, links followed, and the
// same one. A name that leads nowhere (yet) is no other file's.
bool NamesSameFile(const std::string& a, const std::string& b);

}  // namespace fablemoor
