#include "app/program_commands.h"

#include <memory>

#include "app/auxiliary_menu.h"
#include "app/contact_cursor.h"
#include "app/entry_commands.h"
#include "app/form_letters_entry.h"
#include "app/hardcopy.h"
#include "app/record_commands.h"
#include "app/record_screen.h"
#include "app/search_command.h"
#include "app/table_command.h"
#include "calendar/calendar_screen.h"
#include "calendar/calendar_settings.h"
#include "find/key_seek.h"
#include "find/query_builder.h"
#include "find/search_memory.h"
#include "print/label_designer.h"
#include "print/list_builder.h"
#include "runtime/lang/variable_value.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_areas.h"
#include "todo/todo_manager.h"
#include "ui/dialogs/record_change_lock.h"
#include "ui/memo/memo_pad.h"

namespace hal {

namespace {

// The query builder's view of a contact: the record screen.
QueryBuilderHooks ContactQueryHooks(RecordContext& context) {
  QueryBuilderHooks hooks;
  hooks.show_contact = [&context](Runtime& r) {
    DrawRecordScreenFrame(r);
    ShowCounterAndLoadBuffer(r, context.contacts);
    ShowEditBufferValues(r, context.contacts);
    ShowDeletionBanner(r, context.contacts.HasCurrentRecord() && context.contacts.IsDeleted());
  };
  return hooks;
}

// QUERY(FLDSX, DESX, TYPX, "Quit to Main Menu"), its matches shown on the
// record screen.
void QueryContacts(RecordContext& context) {
  Runtime& rt = context.rt;
  QueryBuilderArgs args{VariableValue(rt, "FLDSX"), VariableValue(rt, "DESX"), VariableValue(rt, "TYPX"),
                        "Quit to Main Menu"};
  BuildQuery(rt, args, ContactQueryHooks(context));
}

// The modules the auxiliary menu leads to.
AuxiliaryModules AuxiliaryModulesOfTheProgram(RecordContext& context) {
  AuxiliaryModules modules;
  modules.lists = [&context](Runtime& rt) {
    RunLister(rt, {VariableValue(rt, "FLDSX"), VariableValue(rt, "DESX"), ContactQueryHooks(context)});
  };
  modules.appointments = [](Runtime& rt) { calendar::ShowCalendar(rt, calendar::ReadCalendarSettings()); };
  modules.labels = [](Runtime& rt) {
    RunLabelDesigner(rt, VariableValue(rt, "FLDSX"), VariableValue(rt, "DESX"), VariableValue(rt, "TYPX"));
  };
  modules.todo = [](Runtime& rt) {
    TodoHooks hooks;
    hooks.print_list = [](Runtime& r) { RunLister(r); };
    RunTodoList(rt, hooks);
  };
  modules.form_letters = FormLettersFromMenu;
  return modules;
}

}  // namespace

void BindProgramCommands(RecordCommands& commands) {
  // Next, Prev, Delete and Exit are the record screen's own; every other
  // command is bound here to the procedure of its module.
  // The record screen's Search and the table view's Locate continue each
  // other's searches.
  auto search = std::make_shared<SearchMemory>();
  commands.Bind("Table", [search](RecordContext& c) { TableCommand(c, search); });
  commands.Bind("Other", [](RecordContext& c) { AuxiliaryMenu(c, AuxiliaryModulesOfTheProgram(c)); });
  BindEntryCommands(commands);
  BindSearchCommand(commands, search);
  commands.Bind("Key", [](RecordContext& c) { KeySeek(c.rt); });
  commands.Bind("Hard", [](RecordContext& c) { PrintHardcopy(c.rt, c.contacts); });
  commands.Bind("View", [](RecordContext& c) {
    ui::EditMemo(c.rt, "COMMENTS", {ui::MemoPadWindow{5, 5, 15, 74}, false, std::nullopt});
  });
  commands.Bind("Query", [](RecordContext& c) { QueryContacts(c); });
  commands.Bind("Memo", [](RecordContext& c) {
    ui::RecordChangeLock lock(c.rt, c.rt.work_areas().current());
    if (lock.held()) ui::EditMemo(c.rt, "COMMENTS", {ui::MemoPadWindow{5, 5, 15, 74}, true, 65});
  });
}

}  // namespace hal
