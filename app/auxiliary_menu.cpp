/*
 * Offers the side jobs of the record screen from a menu that comes back after each one: packing
 * the tables, choosing the contact order and starting the caller's modules. Reports and
 * appointments run with the contact tables left open, while the to-do list and form letters run
 * with them closed and reopened afterwards. Each way into a module saves the screen first and puts
 * it back at the end, so the menu returns over the same picture.
 */
#include "app/auxiliary_menu.h"

#include <string>

#include "app/contact_tables.h"
#include "app/database_packing.h"
#include "app/record_context.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/vertical_menu.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {

namespace {

// Numbered from 1 to match the position VerticalMenu returns, so the order here must stay that of
// the items array in AuxiliaryMenu.
enum Item { kIndexFiles = 1, kChangeSequence, kProduceReports, kTodoList, kFormLetters, kAppointments, kQuit };

Value Texts(std::initializer_list<const char*> items) {
  Value array = Value::NewArray(items.size());
  size_t k = 0;
  for (const char* item : items) array.array().at(++k) = Value::Chars(item);
  return array;
}

void Run(const std::function<void(Runtime&)>& module, Runtime& rt) {
  if (module) module(rt);
}

void ProduceReports(RecordContext& context, const AuxiliaryModules& modules) {
  Runtime& rt = context.rt;
  Console& console = rt.console();
  const std::string screen = console.screen().Save(0, 0, 24, 79);
  context.heap.Precondition();
  const Value items = Texts({"Labels & Rolodex", "Reports & Lists", "Quit"});
  for (;;) {
    ui::PickFromArrayOptions options;
    options.title = "Pick One: ";
    options.pick_on_letter = true;
    const int choice = ui::PickFromArray(rt, items, 10, 31, 14, 49, options);
    // Of the three items only 1 and 2 get past this test, which is why the next line can take
    // everything but 1 as the lists module.
    if (choice == 0 || choice == 3 || console.keyboard().last_key() == key::kEsc) break;
    Run(choice == 1 ? modules.labels : modules.lists, rt);
  }
  context.heap.Precondition();
  console.screen().Restore(0, 0, 24, 79, screen);
}

// Runs a module that closes every table, and reopens the contact data after.
void RunClosingModule(RecordContext& context, const std::function<void(Runtime&)>& module, bool clear) {
  Runtime& rt = context.rt;
  // Tested before anything is closed, so an empty module costs neither a screen change nor a
  // reopening of the tables.
  if (!module) return;
  Console& console = rt.console();
  const std::string screen = console.screen().Save(0, 0, 24, 79);
  if (clear) console.Clear();
  context.heap.Precondition();
  rt.work_areas().CloseDatabases();
  Run(module, rt);
  context.heap.Precondition();
  // Ends with area 1 selected at its first record, so the contact that was current before the
  // module ran is not returned to.
  OpenContactTables(rt);
  console.screen().Restore(0, 0, 24, 79, screen);
}

}  // namespace

void ChangeSequence(Runtime& rt) {
  ui::PickFromArrayOptions options;
  options.title = "Sequence By: ";
  options.pick_on_letter = true;
  const int choice =
      ui::PickFromArray(rt, Texts({"Last Name", "Company Name", "Account Number", "Quit"}), 8, 32, 13, 48, options);
  if (choice < 1 || choice > 3) return;
  WorkArea& contacts = rt.work_areas().area(1);
  // With two indexes open, choice 3 would ask for an order that is not there; the old order and
  // record then stay.
  if (!contacts.used() || contacts.indexes().index_count() < choice) return;
  contacts.indexes().SetOrder(choice);
  contacts.GoTop();
}

void AuxiliaryMenu(RecordContext& context, const AuxiliaryModules& modules) {
  Runtime& rt = context.rt;
  const std::string items[] = {
      "Index Files", "Change Sequence", "Produce Reports", "ToDo List", "Form Letters", "Appointments", "Quit"};
  for (;;) {
    const int choice = ui::VerticalMenu(rt, "Auxiliary Menu", items);
    switch (choice) {
      case kIndexFiles: PackAllTables(rt); break;
      case kChangeSequence: ChangeSequence(rt); break;
      case kProduceReports: ProduceReports(context, modules); break;
      case kTodoList: RunClosingModule(context, modules.todo, true); break;
      case kFormLetters: RunClosingModule(context, modules.form_letters, false); break;
      case kAppointments:
        if (modules.appointments) {
          const std::string screen = rt.console().screen().Save(0, 0, 24, 79);
          context.heap.Precondition();
          modules.appointments(rt);
          context.heap.Precondition();
          rt.console().screen().Restore(0, 0, 24, 79, screen);
        }
        break;
      default: return;
    }
  }
}

}  // namespace hal
