/*
 * Compares what the system finds after following symbolic links, never the names themselves.
 */
#include "runtime/core/same_file.h"

#include <sys/stat.h>

namespace hal {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  // Inode numbers repeat across devices, so both must match.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool SameFile(int fd, const std::string& path) {
  struct stat a {};
  struct stat b {};
  // fstat() needs no name, so it still works after a rename.
  if (::fstat(fd, &a) != 0 || ::stat(path.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace hal
