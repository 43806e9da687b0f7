// FORMLETR: the form-letter utility. Templates live in FORM.DBF (a
// description and the memo text), created on first use; the user selects,
// creates (empty, from another template, or from a text file), deletes and
// edits them, sets the form's width, the output (printer or file), the
// printer port and the record filter (all, query matches, tagged), and
// prints one letter per record of the data table.
#ifndef HALDOR_PRINT_FORM_LETTERS_H_
#define HALDOR_PRINT_FORM_LETTERS_H_

#include "runtime/lang/value.h"

namespace hal {

class Runtime;

// The template table's file, its alias and its field list (BLDDBF).
inline constexpr const char* kFormTable = "FORM.DBF";
inline constexpr const char* kFormAlias = "FORM";
inline constexpr const char* kFormFields = "DESCRIPT,C,50:MEMO_ORIG,M:";
// How much of a text file a new template takes.
inline constexpr size_t kImportLimit = 4000;

// FORMLETR(names, descriptions, types) over the table of the current work
// area, the field arrays as parallel arrays (or, when the three are not all
// arrays, every field of the table under its name). Returns at once when no
// table is open. Runs until Quit or Esc; closes FORM.DBF, selects the data
// table again and gives back the screen, the colour and the F1, F2 and F10
// bindings it found.
void RunFormLetters(Runtime& rt, const Value& names, const Value& descriptions, const Value& types);

}  // namespace hal

#endif  // HALDOR_PRINT_FORM_LETTERS_H_
