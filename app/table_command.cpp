#include "app/table_command.h"

#include "app/record_context.h"
#include "find/table_view.h"
#include "runtime/memvar_store.h"
#include "runtime/runtime.h"
#include "ui/array_pick.h"
#include "ui/heap_preconditioner.h"

namespace hal {

namespace {

struct ContactView {
  int count;
  const char* fields;
  const char* headings;
};

constexpr ContactView kViews[] = {
    {12, "FLDS1", "DES1"},
    {9, "FLDS2", "DES2"},
    {28, "FLDSX", "DESX"},
};

Value Variable(Runtime& rt, const char* name) {
  const Value* value = rt.memvars().Find(name);
  return value != nullptr ? *value : Value();
}

}  // namespace

void TableCommand(RecordContext& context) {
  Runtime& rt = context.rt;
  for (;;) {
    ui::MChoiceOptions options;
    options.title = "Tableview of: ";
    options.pick_on_letter = true;
    const int choice = ui::MChoice(rt, Value::Chars("TVIEW"), 10, 30, 15, 50, options);
    if (choice < 1 || choice > 3) return;
    const ContactView& view = kViews[choice - 1];
    find::EditDbArgs args;
    args.add_ok = true;
    args.count = Value::Number(view.count);
    args.fields = Variable(rt, view.fields);
    args.headings = Variable(rt, view.headings);
    // The contact form of Add and Update is hooked in here once it is part
    // of the program; until then the generic record editor serves.
    context.heap.Packit();
    find::EditDb(rt, args);
    if (choice != 3) context.heap.Packit();
  }
}

}  // namespace hal
