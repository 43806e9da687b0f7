// EDITMEMO: the memo pad. Shows or edits a memo field of the current record
// in a framed window with a live line and column indicator; while editing,
// F5 imports a text file into the memo (replacing or appending) and F6
// exports the memo to a text file.
#ifndef HALDOR_UI_MEMO_MEMO_PAD_H_
#define HALDOR_UI_MEMO_MEMO_PAD_H_

#include <optional>
#include <string_view>

#include "runtime/widgets/text_editor.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The pad's window, frame included.
struct MemoPadWindow {
  int top = 2;
  int left = 1;
  int bottom = 20;
  int right = 78;
};

struct EditMemoOptions {
  // Absent: rows 2-20, columns 1-78. A window narrower than 50 columns
  // (right - left < 50) is widened to columns 1-78.
  std::optional<MemoPadWindow> window;
  // False: the memo is only shown.
  bool edit = true;
  // The wrap width; absent: right - left - 1.
  std::optional<int> line_length;
};

// What the pad and its user function share during one EDITMEMO: the window
// (for the indicator) and the requests the keys leave for the pad.
struct MemoPadState {
  MemoPadWindow box;
  bool done = true;  // false: the pad opens the editor again
  bool import_requested = false;
  bool export_requested = false;
};

// EDITMEMO(field [, top, left, bottom, right [, edit [, line length]]]):
// runs INITSUP; returns at once, without a window, when no table is open or
// `field` is not one of its memo fields. Otherwise opens MAKEBOX in
// C_POPCOL (shadow C_SHADPOS, none when the window touches a screen edge)
// with "[MEMO PAD]" in the top border and the key legend in the bottom one,
// and runs the text editor in the window's inside. Viewing: read-only, Esc
// leaves. Editing: with MemoPadKeyHandler; the text is stored into the field
// whenever the editor ends other than with Esc; then an import or export the
// keys asked for is carried out and the editor opens again. Import asks for a
// file (wildcards or a blank for the pick list), checks it exists and fits
// in memory, and asks whether to replace the memo or append to it (after a
// CR LF). Export asks for a file, asks before overwriting one, and writes
// the text; a write that fails is reported. A memo text the table refuses
// (a full disk, a damaged memo, more than kMaxMemoLength characters) is
// reported with the reason and comes back into the editor, so nothing typed
// is lost until the user gives it up with Esc; an import longer than a memo
// holds is "File too big for existing memory". The record is not locked here.
void EditMemo(Runtime& rt, std::string_view field = "MEMO", const EditMemoOptions& options = {});

// SFME_UDF, the editor's user function in the pad. Idle: writes "Line: " +
// the line in four digits at (top, left+15) and, two columns after it,
// "Col: " + the column in four digits. Keys the editor leaves to it: F5 and
// F6 ask for an import or export and queue Ctrl-W (the editor saves and
// ends); Esc asks "Exit without saving changes?" (no: the key is ignored);
// F10 asks "Save and exit?" and on yes queues Ctrl-W. Returns the editor
// action: 0, or 32 to ignore the key.
int MemoPadKeyHandler(Runtime& rt, MemoPadState& pad, EditorMode mode, int line, int column);

}  // namespace hal::ui

#endif  // HALDOR_UI_MEMO_MEMO_PAD_H_
