// EDITDB: the table view. The current table as a full-screen grid, one
// record per row and one chosen field per column, over the run time's table
// browser with TableViewKeyHandler (table_view_keys.h) as its key handler.
#ifndef HALDOR_FIND_TABLE_VIEW_H_
#define HALDOR_FIND_TABLE_VIEW_H_

#include <functional>
#include <string>

#include "runtime/lang/value.h"

namespace hal {
class Runtime;

// EDITDB's six arguments, all optional.
struct TableViewArgs {
  // Allows Edit, Add, Delete, the in-cell edit and the memo edit.
  bool add_ok = false;
  // The columns offered: a number and two arrays (field names, headings).
  // Anything else offers every field of the table, headed by its name.
  Value count;
  Value fields;
  Value headings;
  // Skips the question whether to choose columns.
  bool no_ask = false;
  // Not empty: a table other than the contacts ("APPT" for the calendar).
  std::string marker;
};

// What the table view calls on other modules. An empty hook falls back as
// noted, so the view works wherever those modules are absent.
struct TableViewHooks {
  // Locate: the search with criteria. Empty: the key does nothing.
  std::function<void(Runtime& rt)> locate;
  // Whole-record edit and add of a contact on the contact form (the record
  // screen drawn first, the deletion banner after). Empty, or for a marked
  // table: the generic record editor.
  std::function<void(Runtime& rt)> edit_contact;
  std::function<void(Runtime& rt)> add_contact;
  // For a marked table: the whole-record edit and add in place of the
  // generic record editor; true when a record was changed or added.
  std::function<bool(Runtime& rt)> edit_record;
  std::function<bool(Runtime& rt)> add_record;
  // For a marked table: makes a change to the current record (a cell, a
  // memo, the deletion mark), e.g. under the record's lock; false when it
  // was refused (the hook told the user). Empty: the change is made at once.
  std::function<bool(Runtime& rt, const std::function<void()>& change)> change_record;
};

// The box colour of the column selection and the colour of the vertical
// view's notice.
inline constexpr const char* kTableViewBoxColor = "W+/R";
inline constexpr const char* kVerticalViewColor = "W+/RB";

// EDITDB(add_ok, count, fields, headings, no_ask, marker). Returns at once
// when no table is open in the current area, or when columns were to be
// chosen and none was. Otherwise asks (unless no_ask) whether to browse all
// fields or chosen ones, draws the frame and legends and runs the browser
// from the first record. Leaves the record pointer on the record that was
// current when the user quit, with the screen, colour and F10 as before and
// the cursor on.
void RunTableView(Runtime& rt, const TableViewArgs& args, const TableViewHooks& hooks = {});

}  // namespace hal

#endif  // HALDOR_FIND_TABLE_VIEW_H_
