// SMALREAD: the search line of the lookup list, a one-line entry in a small
// box over the list's last two rows.
#ifndef HALDOR_FIND_SEARCH_LINE_H_
#define HALDOR_FIND_SEARCH_LINE_H_

#include <string>

namespace hal {

class Runtime;
struct LookupList;

// Opens MAKEBOX(bottom - 1, left - 1, bottom + 1, right + 1, C_POPCOL) with
// "[Search for:]" at (bottom - 1, left) and reads an entry line at (bottom,
// left), right - left - 1 characters wide, in the enhanced attribute, the
// cursor shown. It starts empty, in overwrite mode, on its first position.
// Letters, digits, point and blank are typed in (Ins toggles inserting);
// Backspace, Del, Left and Right edit; other keys are ignored. Returns the
// whole line, blanks included, for Enter and "" for Esc; the cursor is then
// hidden and the box removed.
std::string ReadSearchLine(Runtime& rt, const LookupList& list);

}  // namespace hal

#endif  // HALDOR_FIND_SEARCH_LINE_H_
