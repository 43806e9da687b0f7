// Word wrapping of memo text into lines of a fixed width, as MLCOUNT(),
// MEMOLINE() and the printed memo and letter outputs see it.
//
// Memo text ends its lines with hard breaks (CR LF; a lone LF or CR counts
// too). The text editor's word wrap inserts soft breaks (CP437 141 followed
// by LF); wrapping treats one as a blank between words (none is added when
// a blank precedes it), so a text reflows at any width. Within a
// line, text breaks after the last blank that still fits; the blanks at the
// break are dropped; a word longer than the width is cut at the width. An
// empty text has no lines; a final hard break ends the last line without
// starting another one.
#ifndef HALDOR_RUNTIME_LANG_MEMO_WRAP_H_
#define HALDOR_RUNTIME_LANG_MEMO_WRAP_H_

#include <string>
#include <string_view>
#include <vector>

namespace hal {

// The width MEMOLINE() and MLCOUNT() use when none is given.
inline constexpr int kDefaultMemoWidth = 79;
// Widths are held to 1 .. kMaxMemoWidth.
inline constexpr int kMaxMemoWidth = 1024;

// The byte the text editor puts before LF to mark a soft line break.
inline constexpr char kSoftReturn = static_cast<char>(141);

// The lines of `text` wrapped at `width`, each padded with blanks to it.
std::vector<std::string> WrapMemo(std::string_view text, int width);

// The number of wrapped lines (MLCOUNT).
int CountMemoLines(std::string_view text, int width);

// Line `n` (1-based) padded to `width` (MEMOLINE); blanks of the width when
// there is no such line.
std::string MemoLine(std::string_view text, int width, long n);

// The text with every soft break turned into a hard one (HARDCR).
std::string HardenSoftBreaks(std::string_view text);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_MEMO_WRAP_H_
