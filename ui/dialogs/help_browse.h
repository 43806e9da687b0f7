// HELPBROW: checks an entry field against a code table and, when the code
// is not there, lets the user pick one from a browse of the table. Used as
// a field's VALID, e.g. the state fields of the record screen:
//   EMPTY(MBSTATE) .OR. HELPBROW("state", "state", "STATE", "name", "NAME", "W+/R")
#ifndef HALDOR_UI_DIALOGS_HELP_BROWSE_H_
#define HALDOR_UI_DIALOGS_HELP_BROWSE_H_

#include <optional>
#include <span>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The message of the error box for a code table or field that is not there.
inline constexpr std::string_view kCodeCheckError = "Error in call to HELPBROW()";
// The hint under the browse.
inline constexpr std::string_view kCodePickHint = "Move highlight bar to desired value and press Enter";

struct ScreenSpot {
  int row = 0;
  int col = 0;
};

struct ScreenRect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

struct CheckCodeOrPickOptions {
  std::string_view alias;  // the code table's alias
  std::string_view code_field;
  std::string_view code_heading;
  std::string_view name_field;  // "": the browse shows the code only
  std::string_view name_heading;
  std::string_view box_color;  // "": "+w/b"
  // Where the found record's name field is written (the call's seventh and
  // eighth arguments); nothing is written when absent.
  std::optional<ScreenSpot> say_at;
  // The browse box; absent: rows 6-18, centred on the columns' width.
  std::optional<ScreenRect> rect;
  // The row of the hint (at most 21); absent: 21.
  std::optional<int> message_row;
};

// HELPBROW: takes the value of the field being edited (READVAR(), a
// variable or a field of the current work area) and looks for it in the
// code field of the table open under `alias`: by scanning from the top for
// an exactly equal code without a controlling index, else by seeking the
// value (upper-cased when the key text uses UPPER(). Found: writes the name
// field at `say_at` when given and returns true. Not found: opens the browse
// (EXBOX boxes in the box colour, the hint in a second box around the
// message row) from the table's first record, with an incremental search
// (BrowseWithSearch) when the order is on a character key. When a record is
// chosen its code is stored into the edited field and Enter is queued so
// that the field is checked again, now with a valid code. Returns false.
// The work area that was current is current again afterwards. A table not
// open under the alias, or a code or name field the table does not have,
// shows the error box with kCodeCheckError and returns true (the value is
// accepted).
bool CheckCodeOrPick(Runtime& rt, const CheckCodeOrPickOptions& options);

// HELPBROW as an expression text calls it: alias, code field, code heading
// [, name field, name heading [, box colour [, say row, say col [, top,
// left, bottom, right [, message row]]]]]. Throws RuntimeFault
// (kTypeMismatch) when one of the first three is not a text.
Value CheckCodeOrPickCall(Runtime& rt, std::span<const Value> args);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_HELP_BROWSE_H_
