// The record screen's Table command: the view menu TVIEW and the table view
// of the contacts in the business, home or all-field view.
#ifndef HALDOR_APP_TABLE_COMMAND_H_
#define HALDOR_APP_TABLE_COMMAND_H_

#include <memory>

namespace hal {

struct RecordContext;
class SearchMemory;

// Repeats MCHOICE(TVIEW, 10, 30, 15, 50, "Tableview of: ", .T.) until Esc
// or "Quit to main": 1 runs EDITDB(.T., 12, FLDS1, DES1), 2 EDITDB(.T., 9,
// FLDS2, DES2), 3 EDITDB(.T., 28, FLDSX, DESX), each after PACKIT and the
// first two also followed by it. The record pointer stays where the table
// view left it. Whole-record edit and add of a contact run the contact
// form (X_SAY5, X_SAY4) over the record screen; Locate runs the search with
// criteria, continuing from and into `search` (the record screen's Search).
void TableCommand(RecordContext& context, const std::shared_ptr<SearchMemory>& search);

}  // namespace hal

#endif  // HALDOR_APP_TABLE_COMMAND_H_
