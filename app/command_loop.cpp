#include "app/command_loop.h"

#include "app/contact_cursor.h"
#include "app/contact_tables.h"
#include "app/damage_notice.h"
#include "app/record_commands.h"
#include "app/record_context.h"
#include "app/record_screen.h"
#include "app/record_screen_layout.h"
#include "runtime/core/fault.h"
#include "runtime/core/write_failure.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/menu_bar.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {

namespace {

// After a command that a refused change cut short: the contact tables open
// again if the command had closed them - or had left another table in
// their areas, as the to-do list does in area 1 - and the frame drawn again.
void RecoverRecordScreen(Runtime& rt) {
  WorkAreas& areas = rt.work_areas();
  if (!areas.area(1).used() || areas.area(1).alias() != "NAME" || areas.area(2).alias() != "STATE") {
    areas.CloseDatabases();
    OpenContactTables(rt);
  }
  areas.Select(1);
  DrawRecordScreenFrame(rt);
}

}  // namespace

int ReadCommand(Runtime& rt, const RecordCommands& commands) {
  return ui::HorizontalMenu(rt, kBarRow, kBarCol, 1, commands.ItemList(), commands.MessageList(), kBarColor);
}

void RunCommandLoop(RecordContext& context, const RecordCommands& commands) {
  Runtime& rt = context.rt;
  for (;;) {
    ShowCounterAndLoadBuffer(rt, context.contacts);
    ShowEditBufferValues(rt, context.contacts);  // the deletion banner too
    DrawCommandBox(rt);
    const int choice = ReadCommand(rt, commands);
    if (choice == 0 || rt.console().keyboard().last_key() == key::kEsc) return;
    const RecordCommand& command = commands.at(choice);
    if (command.ends_program) return;
    if (!command.action) continue;
    if (command.precondition_heap) context.heap.Precondition();
    try {
      command.action(context);
    } catch (const WriteFailure& failure) {
      // A write the disk refused, undone: said so, and the record screen
      // goes on with the table as it was.
      ShowDataMessage(rt, failure.description() + ".", "", false);
      RecoverRecordScreen(rt);
    } catch (const RuntimeFault& fault) {
      // A change the table refused because it is damaged (open for reading
      // only): said so, and the record screen goes on.
      if (fault.kind() != FaultKind::kData) throw;
      ShowDataMessage(rt, fault.description() + ".", "", true);
      RecoverRecordScreen(rt);
    }
    // A change the command made whose index could not take it.
    const std::string notice = rt.work_areas().area(1).indexes().TakeWriteNotice();
    if (!notice.empty()) ShowDataMessage(rt, notice, "", false);
    if (command.precondition_heap) context.heap.Precondition();
  }
}

void EndProgramScreen(Runtime& rt) {
  Console& console = rt.console();
  console.SetCursorOn(true);
  console.SetColorTo("");
  console.Clear();
}

}  // namespace hal
