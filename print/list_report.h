// SFLI_PRINT: the report writer of the list builder. Writes the chosen
// records of the current work area as a list of the selected columns, with
// a dated, numbered heading on every page, through one print job.
#ifndef HALDOR_PRINT_LIST_REPORT_H_
#define HALDOR_PRINT_LIST_REPORT_H_

#include <cstdint>
#include <string>

#include "print/list_columns.h"
#include "runtime/lang/value.h"

namespace hal {

class GuardedCondition;
class PrintJob;
class Runtime;
class WorkArea;

struct ListSettings {
  int line_length = 78;      // CHARS_LINE
  int spacing = 1;           // SPACE_BETW
  uint64_t max_records = 0;  // NBRTOPRNT
  int lines_page = 60;       // LINES_PAGE
};

// Which records the list shows: all of them, those `query` holds for, or
// those whose numbers are in `tags` (an array).
struct ListRecords {
  GuardedCondition* query = nullptr;  // kQuery: the condition, compiled once
  const Value* tags = nullptr;        // kTagged: the TAG array
};

// SFLI_PRINT: writes the list from the first record of `area` in its order. `printer`
// selects the page break: a form feed between pages and one at the end,
// where a file or the screen gets two empty lines before every heading.
// Esc stops after the current record. Returns "" or, when the query or a
// column faulted, the fault (the job is stopped then; the caller shows it
// once the run is over).
std::string WriteListReport(Runtime& rt, WorkArea& area, PrintJob& job, const ListSelection& selection,
                            const ListSettings& settings, const ListRecords& records, bool printer);

}  // namespace hal

#endif  // HALDOR_PRINT_LIST_REPORT_H_
