// APPT_NOTES: the notes of an appointment in the text editor, saved under
// the record's lock; MEMO_UDF, the editor's user function, says "NOTES NOT
// UPDATED!" when the editor is left with Esc.
#ifndef HALDOR_CALENDAR_APPOINTMENT_NOTES_H_
#define HALDOR_CALENDAR_APPOINTMENT_NOTES_H_

#include "runtime/widgets/text_editor.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

class AppointmentStore;

// The row of the list line the notes belong to when there is none (the
// search's finds).
inline constexpr int kNoListRow = 15;

// APPT_NOTES: edits the notes of the store's current record in a window
// from row list_row+1 to 24 and, unless the editor was left with Esc,
// stores them under the record's lock. When the lock is refused, or another
// user changed the appointment meanwhile, says so and keeps the notes as
// they are on disk.
void EditAppointmentNotes(Runtime& rt, AppointmentStore& store, int list_row);

// MEMO_UDF(mode, line, column): on Esc hides the cursor, sounds two tones
// of 500 Hz and shows "NOTES NOT UPDATED!" for at most two seconds (a key
// ends the wait); always returns the editor's default handling.
int NotesEditorKeys(Runtime& rt, int list_row, EditorMode mode);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_APPOINTMENT_NOTES_H_
