// Small text helpers: cutting, blank squeezing, proper case and the
// directory part of a file name or pattern. Fixed-width padding is
// FitToWidth() in runtime/core/fixed_width.h.
#ifndef HALDOR_RUNTIME_CORE_TEXT_UTILS_H_
#define HALDOR_RUNTIME_CORE_TEXT_UTILS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hal {

// ALLBUT: `text` without its last `n` characters; "" when n is at least its
// length.
std::string DropLast(std::string_view text, size_t n);

// CRUNCH: `text` with leading and trailing blanks removed and, for mode 0,
// all blanks removed, for any other mode every run of blanks reduced to one;
// the result is padded with blanks to the length of `text` as passed.
std::string SqueezeBlanks(std::string_view text, int64_t mode);

// PROPER: a lower-case letter at the start of the text or after any
// character other than a letter or an apostrophe becomes upper case; every
// other character stays as typed. So "o'brien" gives "O'brien" and
// "mcDonald" keeps its inner capital.
std::string ProperCase(std::string_view text);

// STRIPSKEL: the directory part of a file name or pattern: everything up to
// and including its last "/", "\" or ":"; "" when there is none.
std::string DirectoryPart(std::string_view pattern);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_TEXT_UTILS_H_
