#include "app/command_loop.h"

#include "app/contact_cursor.h"
#include "app/record_commands.h"
#include "app/record_context.h"
#include "app/record_screen.h"
#include "app/record_screen_layout.h"
#include "runtime/console.h"
#include "runtime/key_codes.h"
#include "runtime/light_bar_menu.h"
#include "runtime/memvar_store.h"
#include "runtime/runtime.h"
#include "ui/current_colors.h"
#include "ui/heap_preconditioner.h"

namespace hal {

int ReadCommand(Runtime& rt, const RecordCommands& commands) {
  Console& console = rt.console();
  const std::string previous = console.SetColor(console.IsColor() ? kBarColor : "w/n,i");
  int col = kBarCol;
  for (int n = 1; n <= RecordCommands::kCount; ++n) {
    const RecordCommand& command = commands.at(n);
    console.prompts().push_back({kBarRow, col, command.item, command.message});
    col += static_cast<int>(command.item.size()) + 1;
  }
  MemvarStore::Frame frame(rt.memvars(), "MENUH");
  rt.memvars().DeclarePrivate("CHOICE");
  const int choice = LightBarMenu(rt).MenuTo("CHOICE");
  ui::RestoreColor(console, previous);
  return choice;
}

void RunCommandLoop(RecordContext& context, const RecordCommands& commands) {
  Runtime& rt = context.rt;
  for (;;) {
    XSay2(rt, context.contacts);
    XSay3(rt, context.contacts);
    ChkDlt(rt, context.contacts.HasCurrentRecord() && context.contacts.IsDeleted());
    DrawCommandBox(rt);
    const int choice = ReadCommand(rt, commands);
    if (choice == 0 || rt.console().keyboard().last_key() == key::kEsc) return;
    const RecordCommand& command = commands.at(choice);
    if (command.ends_program) return;
    if (!command.action) continue;
    if (command.packit) context.heap.Packit();
    command.action(context);
    if (command.packit) context.heap.Packit();
  }
}

void EndProgramScreen(Runtime& rt) {
  Console& console = rt.console();
  console.SetCursorOn(true);
  console.SetColorTo("");
  console.Clear();
}

}  // namespace hal
