/*
 * Puts up the missing-files message and sets the run-time switches, both acting only on the
 * Runtime passed in.
 */
#include "app/startup.h"

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/windows/center.h"

namespace hal {

void ShowMissingFilesMessage(Runtime& rt) {
  Console& console = rt.console();
  console.WriteText("\a");
  for (const MessageLine& line : kMissingFilesMessage) ui::CenterOnDevice(rt, line.row, line.text);
  // Comes last so that the cursor ends on row 18, below the text.
  console.ClearToEndOfRow(18, 0);
}

void SetRunTimeSwitches(Runtime& rt) {
  Switches& s = rt.switches();
  s.scoreboard = false;
  s.bell = false;
  s.escape = true;
  s.confirm = false;
  s.exact = false;
  s.wrap = true;
  rt.console().SetMessageRow(24, true);
}

}  // namespace hal
