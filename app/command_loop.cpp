#include "app/command_loop.h"

#include "app/contact_cursor.h"
#include "app/not_available_yet.h"
#include "app/record_commands.h"
#include "app/record_context.h"
#include "app/record_screen.h"
#include "app/record_screen_layout.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "ui/dialogs/menu_bar.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {

int ReadCommand(Runtime& rt, const RecordCommands& commands) {
  return ui::HorizontalMenu(rt, kBarRow, kBarCol, 1, commands.ItemList(), commands.MessageList(), kBarColor);
}

void RunCommandLoop(RecordContext& context, const RecordCommands& commands) {
  Runtime& rt = context.rt;
  for (;;) {
    ShowCounterAndLoadBuffer(rt, context.contacts);
    ShowEditBufferValues(rt, context.contacts);
    ShowDeletionBanner(rt, context.contacts.HasCurrentRecord() && context.contacts.IsDeleted());
    DrawCommandBox(rt);
    const int choice = ReadCommand(rt, commands);
    if (choice == 0 || rt.console().keyboard().last_key() == key::kEsc) return;
    const RecordCommand& command = commands.at(choice);
    if (command.ends_program) return;
    if (!command.action) {
      SayNotAvailableYet(rt);
      continue;
    }
    if (command.packit) context.heap.Precondition();
    command.action(context);
    if (command.packit) context.heap.Precondition();
  }
}

void EndProgramScreen(Runtime& rt) {
  Console& console = rt.console();
  console.SetCursorOn(true);
  console.SetColorTo("");
  console.Clear();
}

}  // namespace hal
