// DB_FRU: the table view's key handler. Keeps the header and the legend's
// "Un" current, and carries out the view's own keys: quit, help, goto,
// locate, delete, edit, add, vertical view, memo edit and in-cell edit.
#ifndef HALDOR_FIND_TABLE_VIEW_KEYS_H_
#define HALDOR_FIND_TABLE_VIEW_KEYS_H_

#include <functional>
#include <string>
#include <vector>

#include "find/table_view.h"
#include "runtime/widgets/table_browser.h"

namespace hal {
class Runtime;

// The picture of the record number in the header.
inline constexpr const char* kRecordNumberPicture = "9,999,999,999";

// The header text for a record: "[Record # " + the number in the picture
// above + "]" + "  [Deleted]" or 11 blanks.
std::string RecordHeader(long recno, bool deleted);

// One column of the view: the field shown and its heading.
struct TableViewColumn {
  std::string field;
  std::string heading;
};

class TableViewKeyHandler {
 public:
  // The handler of one EDITDB call over the current work area. `columns`
  // are the grid's columns in order; `hooks` reach the contact form and the
  // search.
  TableViewKeyHandler(Runtime& rt, const TableViewArgs& args, const TableViewHooks& hooks,
                      std::vector<TableViewColumn> columns);
  TableViewKeyHandler(const TableViewKeyHandler&) = delete;
  TableViewKeyHandler& operator=(const TableViewKeyHandler&) = delete;

  // DB_FRU(mode, column): 0 ends the browse, 1 goes on, 2 re-reads the
  // records and redraws. Writes "Un" or two blanks at (23, 68), and on the
  // first call and when idle the record header at (1, 5); otherwise acts on
  // LASTKEY().
  int operator()(BrowseMode mode, int column);

 private:
  bool Contacts() const { return args_.marker.empty(); }
  // Makes a change to the current record through the change_record hook
  // when the table has one; false when it was refused.
  bool Change(const std::function<void()>& change);
  int Goto();
  int Locate();
  int EditRecord();
  int AddRecord();
  int VerticalView(int column);
  int MemoEdit(const TableViewColumn& column);
  int CellEdit(const TableViewColumn& column);
  bool IsMemo(const TableViewColumn& column) const;
  // The controlling index's key of the current record; "" in record order.
  std::string KeyValue() const;

  Runtime& rt_;
  const TableViewArgs& args_;
  const TableViewHooks& hooks_;
  std::vector<TableViewColumn> columns_;
  bool first_call_ = true;
};

}  // namespace hal

#endif  // HALDOR_FIND_TABLE_VIEW_KEYS_H_
