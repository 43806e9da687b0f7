// DBEDIT: a window over the records of a table, one row per record in the
// controlling order, one column per expression, with headings, separators
// and horizontal panning over columns that do not fit. The highlighted cell
// (current record, current column) shows in the enhanced colour, and the
// record pointer always stands on the highlighted record.
//
// Keys the browser handles: Up, Down, PgUp, PgDn (a window of records),
// Ctrl-PgUp and Ctrl-PgDn (first and last record), Left and Right (a
// column), Ctrl-Left and Ctrl-Right (pan one column), Home and End (the
// leftmost and rightmost column in the window), Ctrl-Home and Ctrl-End (the
// first and last column). Without a user function Esc and Enter end the
// browse and other keys are ignored; with one, every other key goes to it.
//
// The browser reads only the records it shows: it moves the record pointer
// one record at a time over the window's rows and never counts the table.
#ifndef HALDOR_RUNTIME_WIDGETS_TABLE_BROWSER_H_
#define HALDOR_RUNTIME_WIDGETS_TABLE_BROWSER_H_

#include <functional>
#include <string>
#include <vector>

#include "runtime/lang/value.h"

namespace hal {

class BrowseCursor;
class Runtime;

// One column: its heading, an optional PICTURE for the cells, and how to
// get the cell's value for the current record.
struct BrowseColumn {
  std::string heading;
  std::string picture;
  std::function<Value(Runtime& rt)> value;
};

// What the browser tells its user function.
enum class BrowseMode {
  kIdle = 0,       // no key is waiting
  kTop = 1,        // the user tried to move above the first record
  kBottom = 2,     // the user tried to move below the last record
  kEmpty = 3,      // the table shows no records
  kException = 4,  // a key the browser does not handle (LASTKEY() tells which)
};

// What the user function tells the browser.
enum BrowseAction {
  kBrowseEnd = 0,       // leave the browser
  kBrowseContinue = 1,  // go on
  kBrowseRefresh = 2,   // read the records again, redraw, go on
};

// Called with the mode and the current column (1-based); returns a
// BrowseAction. It may move the record pointer, change records, the filter
// or the order, read LASTKEY(), queue keys and draw on the screen; the
// browser follows the record pointer to wherever it was left. It is
// consulted once per key: after the key's movement (idle, or the top,
// bottom or empty table it met) or for the key itself (an exception,
// followed by an idle call), so one that always asks for a redraw cannot
// keep the browser from reading keys. Idle calls wait while keys the
// program queued remain.
using BrowseUserFunction = std::function<int(Runtime& rt, BrowseMode mode, int column)>;

class TableBrowser {
 public:
  // A browser over `cursor`'s records in the window (top, left) - (bottom,
  // right). The columns' headings, when any is non-empty, take the window's
  // first row and the heading separator the second.
  TableBrowser(Runtime& rt, BrowseCursor& cursor, int top, int left, int bottom, int right,
               std::vector<BrowseColumn> columns);
  TableBrowser(const TableBrowser&) = delete;
  TableBrowser& operator=(const TableBrowser&) = delete;

  void set_user_function(BrowseUserFunction fn) { user_function_ = std::move(fn); }
  // The character repeated across the row below the headings; "" for no
  // separator row. Defaults to a double line.
  void set_heading_separator(std::string separator) { heading_separator_ = std::move(separator); }
  // The text between two columns. Defaults to a blank, a single vertical
  // line and a blank.
  void set_column_separator(std::string separator) { column_separator_ = std::move(separator); }

  // Runs the browser from the current record (shown on the first row; at
  // end of file the last record) until a key or the user function ends it.
  // Returns at once when there are no columns or the window has no room for
  // a record row. Faults of the column expressions come out as RuntimeFault.
  void Run();

  // The current column (1-based).
  int column() const { return current_column_ + 1; }

 private:
  void MeasureColumns();
  // Puts the pointer on a visible record (or notes the table is empty),
  // lays the window's records out around it and draws everything.
  void Stabilize();
  void DrawHeadings();
  void DrawRow(int row, bool current);
  void BlankRow(int row);
  std::string CellText(int column);
  int LastVisibleColumn() const;  // the rightmost column that fits from first_column_
  void ShowCurrentColumn();       // pans so that the current column is in the window
  int ColumnX(int column) const;  // screen column where `column` starts (it must be shown)
  int StepForward(int n);         // moves up to n records forward; returns how many
  int StepBack(int n);            // moves up to n records back; returns how many
  void HandleMovement(int key, BrowseMode* event);

  Runtime& rt_;
  BrowseCursor& cursor_;
  int top_, left_, bottom_, right_;
  std::vector<BrowseColumn> columns_;
  std::vector<int> widths_;
  bool measured_ = false;
  BrowseUserFunction user_function_;
  std::string heading_separator_ = "\xCD";
  std::string column_separator_ = " \xB3 ";
  int data_top_ = 0;  // screen row of the first record row
  int rows_ = 0;      // record rows in the window
  int row_ = 0;       // window row of the current record
  int current_column_ = 0;
  int first_column_ = 0;  // the leftmost column in the window
  bool empty_ = false;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_WIDGETS_TABLE_BROWSER_H_
