/*
 * Lets the user edit an appointment's memo in a window and writes it back only if the record is
 * still what it was when the editor opened. EditAppointmentNotes() copies the record, runs the
 * editor without holding a lock, and only then locks, compares and stores. While the editor runs
 * it calls NotesEditorKeys(), which merely warns about a lost text; whether anything is stored is
 * decided by the editor's saved() flag.
 */
#include "calendar/appointment_notes.h"

#include <string>

#include "calendar/appointment_store.h"
#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/error_box.h"
#include "ui/video/direct_video.h"
#include "ui/windows/shadow_box.h"

namespace hal::calendar {

namespace {

constexpr const char* kNotesNotSaved = "Could not lock record, notes not saved";
constexpr const char* kNotesChanged = "Another user changed this appointment, notes not saved";
// Followed by the reason (a full disk, a file that cannot be written).
constexpr const char* kNotesNotWritten = "Notes not saved: ";
constexpr size_t kMessageWidth = 70;

}  // namespace

int NotesEditorKeys(Runtime& rt, int list_row, EditorMode mode) {
  Console& console = rt.console();
  // Start and idle calls do not answer a keystroke, so an Esc still standing as the last key must
  // not set off the warning.
  if (mode == EditorMode::kStart || mode == EditorMode::kIdle) return kEditorDefault;
  if (console.keyboard().last_key() != key::kEsc) return kEditorDefault;
  ScreenBuffer& screen = console.screen();
  const int start = ui::CursorStartLine(screen);
  const int end = ui::CursorEndLine(screen);
  ui::SetCursorLines(screen, 32, end);
  console.Tone(500, 1);
  console.Tone(500, 1);
  const std::string color = console.SetColor("+W/R");
  const std::string box = ui::OpenShadowBox(rt, list_row + 2, 29, list_row + 4, 50, 2);
  console.Say(list_row + 3, 31, "NOTES NOT UPDATED!");
  console.keyboard().Inkey(2);
  ui::CloseShadowBox(rt, box);
  console.SetColor(color);
  ui::SetCursorLines(screen, start, end);
  return kEditorDefault;
}

void EditAppointmentNotes(Runtime& rt, AppointmentStore& store, int list_row) {
  // With no list line the window is placed as if under row 15: frame from row 16 to 24, text in
  // rows 17 to 23.
  if (list_row < 0) list_row = kNoListRow;
  Console& console = rt.console();
  ScreenBuffer& screen = console.screen();
  const Appointment seen = store.Current();
  const std::string color = console.SetColor(console.IsColor() ? "+w/r" : "+w/n");
  const std::string saved = screen.Save(list_row + 1, 0, 24, 79);
  ui::OpenShadowBox(rt, list_row + 1, 0, 24, 79, 2, "Ctrl-W to save, Esc to exit");
  const int cursor_start = ui::CursorStartLine(screen);
  const int cursor_end = ui::CursorEndLine(screen);
  ui::SetCursorLines(screen, 0, console.IsColor() ? 7 : 13);
  TextEditor editor(rt, seen.notes, list_row + 2, 1, 23, 78);
  editor.set_user_function(
      [list_row](Runtime& r, EditorMode mode, int, int) { return NotesEditorKeys(r, list_row, mode); });
  const std::string text = editor.Run();
  ui::SetCursorLines(screen, cursor_start, cursor_end);
  console.SetColor(color);
  // Put back before the lock is tried, so that an error box appears over the calendar and not over
  // the editor window.
  screen.Restore(list_row + 1, 0, 24, 79, saved);
  if (!editor.saved()) return;
  switch (store.LockUnchanged(seen)) {
    case AppointmentStore::LockResult::kRefused: ui::ShowErrorBox(rt, kNotesNotSaved); return;
    case AppointmentStore::LockResult::kChanged: ui::ShowErrorBox(rt, kNotesChanged); return;
    case AppointmentStore::LockResult::kLocked: break;
  }
  try {
    store.area().changes().Replace("COMMENTS", Value::Memo(text));
  } catch (const RuntimeFault& fault) {
    // The record keeps the notes it had; the lock goes, the calendar goes on.
    store.Unlock();
    // The prefix takes 17 of the 70 characters, which leaves at most 53 for the reason.
    ui::ShowErrorBox(rt, (kNotesNotWritten + fault.description()).substr(0, kMessageWidth));
    return;
  }
  store.Unlock();
}

}  // namespace hal::calendar
