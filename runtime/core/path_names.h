// The parts of a path as the program splits them: at the last separator,
// '/' or '\'. The program's texts build names with the backslash
// ("DATA\APPT.DBF", from a directory setting followed by a backslash), so
// it separates directories as the slash does; NativePath() turns such a
// name into the system's form before it is opened. Nothing is looked up on
// disk and nothing else is normalised ("a//b" has the directory "a/");
// names without a separator are in the current directory.
#ifndef HALDOR_RUNTIME_CORE_PATH_NAMES_H_
#define HALDOR_RUNTIME_CORE_PATH_NAMES_H_

#include <string>
#include <string_view>

namespace hal {

// `name` with every '\' turned into '/', the name the system opens.
std::string NativePath(std::string_view name);

// The last component of `path`: what follows its last separator, or all of it.
std::string BaseName(const std::string& path);

// The directory `path` is in: what precedes its last separator, "/" for a
// name right below the root, "." for a name without a separator.
std::string DirectoryName(const std::string& path);

// True when the last component of `path` has a '.' in it.
bool HasExtension(const std::string& path);

// `path` as it is when its last component has an extension, else with
// `extension` (".dbf", ".ntx") added.
std::string WithDefaultExtension(const std::string& path, std::string_view extension);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_PATH_NAMES_H_
