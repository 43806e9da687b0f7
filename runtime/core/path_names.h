// The parts of a path as the program splits them: at the last '/' only.
// Nothing is looked up on disk and nothing is normalised ("a//b" has the
// directory "a/"); names without a '/' are in the current directory.
#ifndef HALDOR_RUNTIME_CORE_PATH_NAMES_H_
#define HALDOR_RUNTIME_CORE_PATH_NAMES_H_

#include <string>
#include <string_view>

namespace hal {

// The last component of `path`: what follows its last '/', or all of it.
std::string BaseName(const std::string& path);

// The directory `path` is in: what precedes its last '/', "/" for a name
// right below the root, "." for a name without a '/'.
std::string DirectoryName(const std::string& path);

// True when the last component of `path` has a '.' in it.
bool HasExtension(const std::string& path);

// `path` as it is when its last component has an extension, else with
// `extension` (".dbf", ".ntx") added.
std::string WithDefaultExtension(const std::string& path, std::string_view extension);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_PATH_NAMES_H_
