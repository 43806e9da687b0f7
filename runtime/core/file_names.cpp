/*
 * Finds a file on disk from a typed name: the exact spelling is tried first with one stat(), and
 * only a miss costs a scan of the directory.
 */
#include "runtime/core/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include "runtime/core/ascii_text.h"
#include "runtime/core/path_names.h"

namespace hal {

std::string FindFileAnyCase(const std::string& name) {
  const std::string path = NativePath(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return path;
  size_t slash = path.find_last_of('/');
  std::string dir = DirectoryName(path);
  std::string base = BaseName(path);
  // A name ending in '/' that stat() did not find has no last component to match.
  if (base.empty()) return "";
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return "";
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (EqualsNoCase(e->d_name, base)) {
      // Only the last component takes the spelling on disk; the directory part stays as typed, so
      // data/appt.dbf can give data/APPT.DBF and a bare appt.dbf gives APPT.DBF.
      found = slash == std::string::npos ? std::string(e->d_name) : path.substr(0, slash + 1) + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::string ResolveFileName(const std::string& name) {
  std::string found = FindFileAnyCase(name);
  return found.empty() ? NativePath(name) : found;
}

}  // namespace hal
