// Printing labels from a label definition: the test pattern, and the label
// run over the records of the current work area that satisfy a condition,
// several across a row, blank content lines moved up, optionally on
// individual sheets. Both write through a PrintJob (print_run.h).
#ifndef HALDOR_PRINT_LABEL_PRINTING_H_
#define HALDOR_PRINT_LABEL_PRINTING_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "print/label_definition.h"

namespace hal {

class PrintJob;
class Runtime;

// The printing options that last while the designer runs.
struct LabelSheetOptions {
  bool sheets = false;  // SHEETS: individual sheets
  int per_sheet = 0;    // NBRONPAGE: labels per sheet; 0 breaks before every label
  int top_margin = 0;   // TOPMARG: lines at the top of a sheet
  bool pause = false;   // PAUSEBETWE: wait for a key before a sheet
  bool eject = false;   // EJECTEACH: form feed before a sheet
};

// One label run.
struct LabelRunRequest {
  int64_t maximum = 0;    // _NBR_OF_: labels in all
  int copies = 1;         // NBROFEACH: labels for each record (0 counts as 1)
  std::string condition;  // the records printed: an expression text
};

// What the run tells the screen, and asks of it.
struct LabelRunScreen {
  // After the copies of a record: the labels printed so far.
  std::function<void(int64_t printed)> progress;
  // At a sheet break with pauses on: false when the user chose to stop.
  std::function<bool()> next_sheet;
};

// The result of a label run.
struct LabelRunResult {
  int64_t printed = 0;   // labels counted
  bool stopped = false;  // Esc at a sheet pause
  std::string fault;     // a condition or content line that faulted: what it said
};

// SFLB_21: `text` without leading and trailing blanks, each run of blanks
// inside it reduced to one.
std::string CleanLabelLine(std::string_view text);

// A content line's value for the current record: "" for a blank line;
// otherwise the line evaluated (a number, date or logical shown as text)
// and cleaned. Throws RuntimeFault when the line does not evaluate.
std::string LabelLineValue(Runtime& rt, std::string_view line);

// True when every non-blank line 1 .. height of `def` types as a valid
// expression over the open tables (TYPE neither "U" nor "UE").
bool LabelMatchesTable(Runtime& rt, const LabelDefinition& def);

// SFLB_PRINT(.T.): height lines of the margin and `across` runs of width
// "X" separated by spaces_between blanks, then lines_between empty lines.
void PrintLabelTestPattern(PrintJob& job, const LabelDefinition& def);

// SFLB_PRINT(.F., maximum, condition, copies): from the current record of
// the current work area, the records satisfying the condition (checked
// with GuardedCondition, find/query_condition.h; blank: every record),
// `copies` labels of each, at most `maximum` in all. A row is written when it holds
// `across` labels (0 counts as 1), at the end of the table and at the
// maximum; each row is its height lines and lines_between empty ones. A
// condition or line that faults ends the run with `fault` set; what was
// not yet written is dropped.
LabelRunResult PrintLabels(Runtime& rt, PrintJob& job, const LabelDefinition& def, const LabelSheetOptions& sheets,
                           const LabelRunRequest& request, const LabelRunScreen& screen = {});

}  // namespace hal

#endif  // HALDOR_PRINT_LABEL_PRINTING_H_
