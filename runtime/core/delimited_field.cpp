/*
 * Skips n - 1 separators, then copies out the one field that follows.
 */
#include "runtime/core/delimited_field.h"

namespace hal {

std::string DelimitedField(std::string_view text, std::string_view delimiter, int64_t n) {
  if (n < 1 || text.empty()) return "";
  if (delimiter.empty()) return n == 1 ? std::string(text) : "";
  const char sep = delimiter.front();
  size_t start = 0;
  for (int64_t field = 1; field < n; ++field) {
    size_t next = text.find(sep, start);
    if (next == std::string_view::npos) return "";  // fewer than n fields
    // After a trailing separator this equals text.size(), which find() and substr() accept, so the
    // last field comes out empty.
    start = next + 1;
  }
  size_t end = text.find(sep, start);
  if (end == std::string_view::npos) end = text.size();
  return std::string(text.substr(start, end - start));
}

}  // namespace hal
