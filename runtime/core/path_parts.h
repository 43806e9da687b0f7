// The directory and the last component of a path, as the file layers need
// them to place a file beside another one.
#ifndef HALDOR_RUNTIME_CORE_PATH_PARTS_H_
#define HALDOR_RUNTIME_CORE_PATH_PARTS_H_

#include <string>

namespace hal {

// The directory holding `path`: "." for a bare name, "/" for a file in the
// root directory.
std::string DirectoryOf(const std::string& path);

// The last component of `path` (all of it when there is no slash).
std::string BaseNameOf(const std::string& path);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_PATH_PARTS_H_
