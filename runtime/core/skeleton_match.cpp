/*
 * Compares a name with a wildcard pattern in a single scan, and retries without the final ".*" for
 * a name that has no dot.
 */
#include "runtime/core/skeleton_match.h"

#include "runtime/core/ascii_text.h"

namespace hal {

bool GlobMatchesNoCase(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // The last star takes one more character and matching restarts behind it. With "aab" against
      // "*ab" it first takes nothing, fails at the second "a", then takes one "a" and fits.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool MatchesSkeleton(std::string_view name, std::string_view skeleton) {
  if (GlobMatchesNoCase(name, skeleton)) return true;
  if (skeleton.size() >= 2 && skeleton.substr(skeleton.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return GlobMatchesNoCase(name, skeleton.substr(0, skeleton.size() - 2));
  }
  return false;
}

}  // namespace hal
