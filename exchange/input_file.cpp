/*
 * Opens and reads a whole file in one call; errno becomes text at once, while it still holds the
 * reason of the failed open or read.
 */
#include "exchange/input_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "runtime/core/file_descriptor.h"
#include "runtime/core/full_io.h"

namespace hal {

std::string ReadInputFile(const std::string& path, const std::string& shown, std::string* text) {
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  text->clear();
  if (!fd.valid() || !ReadToEnd(fd.get(), text)) return "cannot read " + shown + ": " + std::strerror(errno);
  return "";
}

}  // namespace hal
