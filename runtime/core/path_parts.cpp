/*
 * Splits a path at its last '/' only; a backslash is an ordinary character here, so DATA\APPT.DBF
 * counts as a bare name.
 */
#include "runtime/core/path_parts.h"

namespace hal {

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace hal
