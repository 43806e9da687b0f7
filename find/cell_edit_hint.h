// V_EDITD: the hint box of the table view's in-cell edit, drawn away from
// the cell being edited.
#ifndef HALDOR_FIND_CELL_EDIT_HINT_H_
#define HALDOR_FIND_CELL_EDIT_HINT_H_

namespace hal {
class Runtime;

inline constexpr const char* kCellEditHint = "Enter to Save - Escape to Cancel";

// With the cursor on row 10 or below: a BXX frame from (5, 28) to (7, 62)
// and the hint at (6, 29); otherwise from (12, 28) to (14, 62) and the hint
// at (13, 29). Drawn in the current standard colour; the cursor is put
// back where it was.
void ShowCellEditHint(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_FIND_CELL_EDIT_HINT_H_
