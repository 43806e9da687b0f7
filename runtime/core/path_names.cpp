/*
 * Splits paths purely as text at the last '/' or '\', so mixed separators work: DATA/SUB\APPT.DBF
 * has the base name APPT.DBF.
 */
#include "runtime/core/path_names.h"

namespace hal {

namespace {

constexpr char kSeparators[] = "/\\";

}  // namespace

std::string NativePath(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of(kSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryName(const std::string& path) {
  const size_t slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos) return ".";
  // A separator at index 0 would leave an empty directory, so \APPT.DBF gives "/".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Looking only at the base name keeps dots in directories from counting: ../appt has no extension.
bool HasExtension(const std::string& path) { return BaseName(path).find('.') != std::string::npos; }

std::string WithDefaultExtension(const std::string& path, std::string_view extension) {
  return HasExtension(path) ? path : path + std::string(extension);
}

}  // namespace hal
