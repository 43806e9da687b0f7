/*
 * Asks in a small popup whether to change the deletion mark of the current record, then reports
 * what was done. The mark is reached through CurrentRecordMark, so this code needs no work area
 * itself.
 */
#include "ui/records/record_deletion.h"

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/dialogs/record_change_lock.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

DeletionResult AskDeleteOrRecall(Runtime& rt, CurrentRecordMark& mark) {
  if (!mark.HasCurrentRecord()) return DeletionResult::kNothing;
  StartToolkit(rt);
  Console& console = rt.console();
  console.SetCursorOn(false);
  // Read once, before the menu: it picks the prompt, the new mark and the result.
  const bool marked = mark.IsDeleted();
  const std::string box = OpenPopup(rt, 12, 25, 14, 55, "W+/R,N/W,,,W/N");
  AddPrompt(rt, 13, 27, marked ? "Un-Delete Record" : "Delete Record");
  AddPrompt(rt, 13, 45, "No Action");
  const int choice = RunPromptMenu(rt, "DELREC");
  DeletionResult result = DeletionResult::kNothing;
  // Choice 1 is the prompt added first; other values leave the result at kNothing.
  if (choice == 1) {
    if (mark.SetDeleted(!marked)) {
      result = marked ? DeletionResult::kRecalled : DeletionResult::kDeleted;
    } else {
      ShowMessage(rt, {kRecordInUse, kRecordInUseDropped});
    }
  }
  ClosePopup(rt, box);
  console.SetCursorOn(true);
  return result;
}

}  // namespace hal::ui
