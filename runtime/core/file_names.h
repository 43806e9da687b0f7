// File names as users type them. Data often comes from systems where names
// have no case, so NAME.DBF, name.dbf and Name.Dbf are the same file to the
// program: the exact name is used when it exists, else the one entry of the
// directory that matches it without regard to case. A backslash in a name
// separates directories as the slash does; the names returned use '/'.
#ifndef HALDOR_RUNTIME_CORE_FILE_NAMES_H_
#define HALDOR_RUNTIME_CORE_FILE_NAMES_H_

#include <string>

namespace hal {

// The existing file `path` names, matched without regard to case in its last
// component; "" when there is none.
std::string FindFileAnyCase(const std::string& path);

// FindFileAnyCase(path), or `path` itself when no such file exists (the name
// to create it under).
std::string ResolveFileName(const std::string& path);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_FILE_NAMES_H_
