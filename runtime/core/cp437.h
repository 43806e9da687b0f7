// Code page 437, the character set of the screen and of all texts: each of
// the 256 codes has one Unicode glyph (the control range shows the PC's
// symbols: faces, suits, arrows), and the Unicode characters that have a
// CP437 code can be turned back into it.
#ifndef HALDOR_RUNTIME_CORE_CP437_H_
#define HALDOR_RUNTIME_CORE_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hal {

// The Unicode code point shown for CP437 code `c`. Code 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t c);

// The CP437 code of a Unicode code point, or nullopt when it has none.
// Printable ASCII maps to itself; the control-range symbols map back to
// codes 1-31 and 127.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);

// Appends the UTF-8 form of a code point.
void AppendUtf8(char32_t cp, std::string* out);

// A CP437 text rendered as UTF-8, each byte by its glyph.
std::string Cp437ToUtf8(std::string_view text);

// A UTF-8 text converted to CP437; characters without a code become '?'.
// Malformed UTF-8 bytes are taken as CP437 bytes as they are.
std::string Utf8ToCp437(std::string_view text);

// A CP437 text for a reader of Unicode text (a text file, a spooler queue):
// each printable code by its glyph, the control codes 0-31 and 127 (line
// ends, form feeds, printer escapes) kept as the bytes they are.
std::string Cp437TextToUtf8(std::string_view text);

// True when `text` is well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF. With `may_end_cut`
// a sequence cut off by the end of the text counts as well-formed (the
// text is the start of a longer one).
bool IsWellFormedUtf8(std::string_view text, bool may_end_cut = false);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_CP437_H_
