// PRNTFRML and F_PROP_R: the merge of one form letter. A template is text
// with merge marks: CP437 174, an expression, CP437 175. The expression is
// normally a field name as the letter editor inserts it; a CP437 221 right
// after the opening mark asks for the value in proper case; the date mark
// "DTOW(DATE())" (or "FORMDATE()") stands for today's date in words.
#ifndef HALDOR_PRINT_LETTER_MERGE_H_
#define HALDOR_PRINT_LETTER_MERGE_H_

#include <string>
#include <string_view>
#include <vector>

namespace hal {

class Runtime;

inline constexpr char kMarkOpen = '\xAE';    // CP437 174
inline constexpr char kMarkClose = '\xAF';   // CP437 175
inline constexpr char kMarkProper = '\xDD';  // CP437 221, right after the opening mark
// The expression the editor's date mark holds.
inline constexpr std::string_view kDateMark = "DTOW(DATE())";

// F_PROP_R: each letter A-Z or a-z, and each apostrophe, is upper case when
// it begins a word and lower case otherwise; any other character stays and
// makes the next letter begin a word ("O'NEIL-SMITH JR" is "O'neil-Smith Jr").
std::string LetterProperCase(std::string_view text);

// What one mark's expression merges as, for the current record: a character
// value without trailing blanks (in proper case when asked), a date as
// MM/DD/YY, a number with thousands separators and two decimals without
// leading blanks, the date mark as today's date in words padded to 18;
// anything else (a logical, a memo, an unknown name, an invalid text)
// merges as nothing. The expression is looked at with TYPE() first, which
// runs nothing with an effect; a fault of the real evaluation (RuntimeFault)
// passes to the caller.
std::string MergeValue(Runtime& rt, std::string_view expression, bool proper);

// The printed lines of one letter: the template wrapped at `width` (at least
// 1), each line's marks replaced by their values, each line then
// `left_margin` blanks and the line's first `width` characters. A line with
// an opening mark that is not closed is dropped; so is a line that had a
// mark and holds nothing but blanks and commas once merged; a line without
// marks always stays, even blank. The search for marks goes on after each
// merged value, so a value that itself holds marks is not merged again.
std::vector<std::string> MergeLetter(Runtime& rt, std::string_view text, int width, int left_margin);

}  // namespace hal

#endif  // HALDOR_PRINT_LETTER_MERGE_H_
