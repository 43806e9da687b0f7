// GENED: the one-record editor of the table view. Edits the current record
// of the current table, or a new one, as pages of labelled fields, one
// field to a row; memo fields are opened with F3.
#ifndef HALDOR_UI_INPUT_RECORD_EDITOR_H_
#define HALDOR_UI_INPUT_RECORD_EDITOR_H_

#include <optional>
#include <string>
#include <vector>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

struct RecordEditorOptions {
  // True: the values are those of a blank record, and saving adds one.
  bool appending = false;
  // The box's rows; absent: top max(1, 12 - INT(n / 2)), bottom
  // min(top + 2 + n, 23) for n fields.
  std::optional<int> top;
  std::optional<int> bottom;
  // The fields: names of the current table's fields (or "alias->name"), or
  // expressions over a related table ("OTHER->FIELD"), shown but not edited.
  // Absent: every field of the current table.
  std::optional<std::vector<std::string>> fields;
  // The labels, parallel to the fields; absent: the field names.
  std::optional<std::vector<std::string>> labels;
};

// GENED(appending [, top [, bottom [, fields [, labels]]]]). Returns false at
// once when no table is open in the current area. Otherwise saves the
// screen, binds F10 to CTRLW, loads the values (a blank record's when
// appending), switches on the form's exit past its first and last field
// (left on afterwards), draws a single frame from column 2 to 78 with the key
// legend in its bottom border, and shows the fields a page at a time, the
// title "[ ADDING RECORD n ]" or "[ EDITING RECORD n ]" in the top border.
// Character fields scroll ("@S"; "@!" for USERID, "99:99" for TIME and
// ENDTIME), other types take ED_G_PIC's picture; memo fields show a
// placeholder where F3 opens the memo pad (when editing; memo fields are
// written by the pad itself). The last key of a page decides: forward (the
// next page, after the last the first), back (the page before), Esc (ABORT:
// leave without saving when confirmed) or Ctrl-W / F10 ("Save changes ?":
// yes stores every value, appending a blank record first, in record order;
// then leave). F10 and F3 are unbound, the screen, colour and cursor (off)
// restored. Returns true when the record was saved.
bool RunRecordEditor(Runtime& rt, const RecordEditorOptions& options = {});

}  // namespace hal::ui

#endif  // HALDOR_UI_INPUT_RECORD_EDITOR_H_
