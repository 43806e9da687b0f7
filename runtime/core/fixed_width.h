// Texts in fixed-width columns: a table's character field, a line of a memo
// or a label, a column on the screen always holds exactly its width.
#ifndef HALDOR_RUNTIME_CORE_FIXED_WIDTH_H_
#define HALDOR_RUNTIME_CORE_FIXED_WIDTH_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace hal {

// `text` padded with blanks or cut to exactly `n` characters (ADDSPACE's
// result).
std::string FitToWidth(std::string_view text, size_t n);

// `n` in decimal, right-aligned in `width` columns with blanks before it
// (printf's "%*d"): a number with more digits than that is shown whole,
// wider, never cut.
std::string RightAligned(long long n, int width);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_FIXED_WIDTH_H_
