// The entry form of the record screen: the 26 fields of the edit buffer as
// GETs lying exactly over the values the screen shows, in the order the
// cursor visits them, and the blanking of the buffer before an add.
#ifndef HALDOR_APP_CONTACT_ENTRY_FORM_H_
#define HALDOR_APP_CONTACT_ENTRY_FORM_H_

#include <span>

namespace hal {

class Runtime;

// One entry field: the edit-buffer variable, where it sits, and the VALID
// text checking it ("" for none). The picture is the field's own
// (contact_layout.h).
struct EntryField {
  const char* variable;
  int row;
  int col;
  const char* valid;
};

// The VALID text of the two state fields: a blank code passes, any other
// must be in STATE.DBF, else the state browse opens.
inline constexpr const char* kBusinessStateCheck =
    "mbstate=\"  \".or.helpbrow(\"state\",\"state\",\"STATE\",\"name\",\"NAME\",\"W+/R\")";
inline constexpr const char* kHomeStateCheck =
    "mhstate=\"  \".or.helpbrow(\"state\",\"state\",\"STATE\",\"name\",\"NAME\",\"W+/R\")";

// The 26 entry fields in visiting order.
std::span<const EntryField> EntryFields();

// _S_SPACE: sets each of the 26 edit-buffer variables to blanks of its
// field's width.
void BlankEntryFields(Runtime& rt);

// _S_GET: declares the 26 entry fields with their pictures and checks and
// runs one READ over them. Returns false when the read was abandoned with
// Esc (every variable is then back to its value before the read). LASTKEY()
// is the key that ended it. The state checks call HELPBROW, which must be
// registered (ui/dialogs/dialog_functions.h) with STATE.DBF open under "state".
bool ReadEntryFields(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_CONTACT_ENTRY_FORM_H_
