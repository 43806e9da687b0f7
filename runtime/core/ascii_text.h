// Text helpers for the ASCII letters and the blank, the only characters
// that names, commands and typed answers fold or trim. Bytes above 127 are
// code page 437 letters and symbols and are never changed; the C library's
// toupper() is not used, because after setlocale() its answer depends on the
// user's locale.
#ifndef HALDOR_RUNTIME_CORE_ASCII_TEXT_H_
#define HALDOR_RUNTIME_CORE_ASCII_TEXT_H_

#include <string>
#include <string_view>

namespace hal {

// `c` with a-z turned into A-Z; every other byte as it is.
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `c` with A-Z turned into a-z; every other byte as it is.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True for the digits 0-9; no other byte, whatever the locale says.
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// True for the letters a-z and A-Z; code page 437 letters are not.
constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A copy of `text` with a-z turned into A-Z.
std::string AsciiUpper(std::string_view text);

// A copy of `text` with A-Z turned into a-z.
std::string AsciiLower(std::string_view text);

// True when `a` and `b` are the same text once ASCII letters are folded.
bool EqualsNoCase(std::string_view a, std::string_view b);

// True when `text` begins with `prefix`, ASCII letters folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// `text` without the blanks (' ' only) at its start. Tabs, line ends and
// NULs stay: callers that strip those too say so where they do it.
std::string_view TrimLeadingBlanks(std::string_view text);

// `text` without the blanks (' ' only) at its end.
std::string_view TrimTrailingBlanks(std::string_view text);

// `text` without the blanks (' ' only) at either end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_ASCII_TEXT_H_
