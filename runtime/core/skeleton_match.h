// File-name skeletons as ADIR() and FILE() take them: "*" stands for any
// run of characters, "?" for any one character, letters match without
// regard to case. A skeleton ending in ".*" also takes names without an
// extension, so "*.*" means every file and "NAME.*" takes "NAME" too.
#ifndef HALDOR_RUNTIME_CORE_SKELETON_MATCH_H_
#define HALDOR_RUNTIME_CORE_SKELETON_MATCH_H_

#include <string_view>

namespace hal {

// True when `text` fits `pattern` as a whole: "*" any run, "?" any one
// character, letters without regard to case. Backs up only to the last "*",
// so it is linear in practice and never recursive.
bool GlobMatchesNoCase(std::string_view text, std::string_view pattern);

// True when the file name `name` (no directory part) fits `skeleton`.
bool MatchesSkeleton(std::string_view name, std::string_view skeleton);

// True when `text` holds a "*" or "?".
bool HasWildcards(std::string_view text);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_SKELETON_MATCH_H_
