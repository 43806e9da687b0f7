// Whether two names (or an open file and a name) reach the same file on
// disk: the same device and inode, so that a link, a "./" or another case
// of the name on a case-blind file system is seen through. Used before a
// copy, a rename or a replacement that would otherwise read the file it is
// writing.
#ifndef HALDOR_RUNTIME_CORE_SAME_FILE_H_
#define HALDOR_RUNTIME_CORE_SAME_FILE_H_

#include <string>

namespace hal {

// True when `a` and `b` both exist and are the same file; false when either
// cannot be looked up.
bool SameFile(const std::string& a, const std::string& b);

// True when the open file `fd` is the file `path` names now; false when
// either cannot be looked up (a file renamed over or removed since `fd` was
// opened is not the same).
bool SameFile(int fd, const std::string& path);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_SAME_FILE_H_
