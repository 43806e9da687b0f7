#include "runtime/core/wildcard.h"

namespace hal {

bool MatchesWildcard(std::string_view pattern, std::string_view text) {
  constexpr size_t kUnset = std::string_view::npos;
  if (pattern.empty() && text.empty()) return true;
  size_t p = 0;
  size_t s = 0;
  size_t resume = kUnset;  // pattern position just after the last "*" run

  // Finds the pattern character at `resume` in the text from `from` on and
  // moves both positions past the matched pair.
  auto resync = [&](size_t from) {
    size_t found = text.find(pattern[resume], from);
    if (found == std::string_view::npos) return false;
    s = found + 1;
    p = resume + 1;
    return true;
  };

  while (true) {
    if (p == pattern.size()) return s == text.size();
    const char c = pattern[p];
    if (c == '?') {
      if (s == text.size()) return false;
      ++p;
      ++s;
    } else if (c == '*') {
      while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
      if (p == pattern.size()) return true;
      resume = p;
      if (!resync(s)) return false;
    } else if (s < text.size() && text[s] == c) {
      ++p;
      ++s;
    } else {
      if (resume == kUnset) return false;
      if (!resync(s)) return false;
    }
  }
}

}  // namespace hal
