/*
 * Loops between a view menu and the table view it opens, until the menu returns something outside
 * 1 to 3. The choice picks an entry of kViews, whose names are looked up as variables to get the
 * columns and headings. The table view calls back through hooks that run a contact form over a
 * freshly drawn record screen, or the search.
 */
#include "app/table_command.h"

#include "app/contact_cursor.h"
#include "app/contact_entry.h"
#include "app/record_context.h"
#include "app/record_screen.h"
#include "find/record_search.h"
#include "find/search_memory.h"
#include "find/table_view.h"
#include "runtime/lang/variable_value.h"
#include "runtime/runtime.h"
#include "ui/dialogs/array_pick.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {

namespace {

// The two strings are names of array variables, not the arrays themselves.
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

// Draws the record screen for the current contact, runs `form` over it and
// shows the deletion banner as the form left the record.
void OnRecordScreen(RecordContext& context, void (*form)(Runtime&)) {
  Runtime& rt = context.rt;
  // The order matters: the second step loads the edit buffer that the third one shows inside the
  // frame.
  DrawRecordScreenFrame(rt);
  ShowCounterAndLoadBuffer(rt, context.contacts);
  ShowEditBufferValues(rt, context.contacts);
  form(rt);
  ShowDeletionBanner(rt, context.contacts.HasCurrentRecord() && context.contacts.IsDeleted());
}

}  // namespace

void TableCommand(RecordContext& context, const std::shared_ptr<SearchMemory>& search) {
  Runtime& rt = context.rt;
  for (;;) {
    ui::PickFromArrayOptions options;
    options.title = "Tableview of: ";
    options.pick_on_letter = true;
    const int choice = ui::PickFromArray(rt, Value::Chars("TVIEW"), 10, 30, 15, 50, options);
    if (choice < 1 || choice > 3) return;
    // Choice 2, for example, gives kViews[1]: 9 columns from FLDS2 and DES2.
    const ContactView& view = kViews[choice - 1];
    TableViewArgs args;
    args.add_ok = true;
    args.count = Value::Number(view.count);
    args.fields = VariableValue(rt, view.fields);
    args.headings = VariableValue(rt, view.headings);
    TableViewHooks hooks;
    // The hooks hold references to this call's arguments, so they must not outlive it.
    hooks.edit_contact = [&context](Runtime&) { OnRecordScreen(context, UpdateContact); };
    hooks.add_contact = [&context](Runtime&) { OnRecordScreen(context, AddContact); };
    hooks.locate = [&search](Runtime& r) {
      SearchForRecord(r, *search,
                      SearchFieldsFromArrays(VariableValue(r, "FLDSX"), VariableValue(r, "TYPX"),
                                             VariableValue(r, "LENX"), VariableValue(r, "DESX")));
    };
    context.heap.Precondition();
    RunTableView(rt, args, hooks);
    if (choice != 3) context.heap.Precondition();
  }
}

}  // namespace hal
