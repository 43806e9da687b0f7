// An in-memory table for browser tests: records 1..n with a name and a
// deletion mark, an order (record numbers in sequence), an optional filter
// and the SET DELETED switch, moved as a work area moves. It counts the
// records it visits, so tests can tell that a browser reads only what it
// shows. Names default to "Name" + record number, so a table of a million
// records costs nothing until names are changed.
#ifndef HALDOR_TESTS_SUPPORT_FAKE_BROWSE_TABLE_H_
#define HALDOR_TESTS_SUPPORT_FAKE_BROWSE_TABLE_H_

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/widgets/browse_cursor.h"

namespace hal {

class FakeBrowseTable : public BrowseCursor {
 public:
  // `count` records in record-number order, the pointer on the first.
  explicit FakeBrowseTable(long count);
  // Records named by `names`, in record-number order.
  explicit FakeBrowseTable(const std::vector<std::string>& names);

  void Skip(long n) override;
  void GoTop() override;
  void GoBottom() override;
  void GoTo(long record) override;
  bool Eof() const override { return eof_; }
  bool Bof() const override { return bof_; }
  long RecNo() const override;
  bool Visible() const override;

  std::string name(long record) const;
  void set_name(long record, std::string name) { names_[record] = std::move(name); }
  // The current record's name, "" at end of file.
  std::string current_name() const { return eof_ ? std::string() : name(RecNo()); }
  void set_deleted(long record, bool deleted);
  void set_hide_deleted(bool hide) { hide_deleted_ = hide; }
  void set_filter(std::function<bool(long record)> filter) { filter_ = std::move(filter); }
  // Sorts the order by name (an index on the name), keeping the pointer's record.
  void OrderByName();
  // Appends a record; returns its number.
  long Append(std::string name);
  long count() const { return count_; }
  // Records looked at by movement so far.
  long visits() const { return visits_; }

 private:
  long RecordAt(long position) const { return order_.empty() ? position + 1 : order_[position]; }
  bool VisibleAt(long position) const;

  long count_;
  std::map<long, std::string> names_;
  std::set<long> deleted_;
  std::vector<long> order_;  // empty: record-number order
  std::function<bool(long)> filter_;
  bool hide_deleted_ = false;
  long position_ = 0;  // index into the order; count_ at end of file
  bool eof_ = false;
  bool bof_ = false;
  mutable long visits_ = 0;
};

}  // namespace hal

#endif  // HALDOR_TESTS_SUPPORT_FAKE_BROWSE_TABLE_H_
