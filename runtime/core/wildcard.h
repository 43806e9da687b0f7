// Pattern matching with "*" and "?" as the lookup and search screens use it.
#ifndef HALDOR_RUNTIME_CORE_WILDCARD_H_
#define HALDOR_RUNTIME_CORE_WILDCARD_H_

#include <string_view>

namespace hal {

// _WILDCARD: true when the whole of `text` (trailing blanks included) matches
// `pattern`, byte for byte and case-sensitively. "?" matches exactly one
// character. A run of "*" and "?" matches any stretch of text; it commits to
// the earliest occurrence of the pattern character that follows it, and after
// a later mismatch the search for that character resumes at the mismatching
// text position. Nothing else is retried, so "*aab" does not match "aaab" and
// "*SON" does not match "JACKSONSON". Two empty strings match; "?" does not
// match the empty text.
bool MatchesWildcard(std::string_view pattern, std::string_view text);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_WILDCARD_H_
