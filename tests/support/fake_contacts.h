// An in-memory contact table for tests of the record screen: records in
// the order given, each a few named fields (the rest blank), a memo and a
// deletion mark, with the record pointer of a work area over them.
#ifndef HALDOR_TESTS_SUPPORT_FAKE_CONTACTS_H_
#define HALDOR_TESTS_SUPPORT_FAKE_CONTACTS_H_

#include <map>
#include <string>
#include <vector>

#include "app/contact_cursor.h"

namespace hal::testing {

struct FakeContact {
  std::map<std::string, std::string> fields;  // field name (upper case) -> text
  std::string comments;
  bool deleted = false;
};

class FakeContacts : public ContactCursor {
 public:
  explicit FakeContacts(std::vector<FakeContact> records) : records_(std::move(records)) { GoTop(); }

  // 0-based position of the current record; size() at end of file.
  size_t position() const { return pos_; }
  const FakeContact& record(size_t i) const { return records_.at(i); }

  bool HasCurrentRecord() const override { return pos_ < records_.size(); }
  bool IsDeleted() const override { return HasCurrentRecord() && records_[pos_].deleted; }
  bool SetDeleted(bool deleted) override {
    if (!HasCurrentRecord()) return false;
    records_[pos_].deleted = deleted;
    return true;
  }
  uint32_t RecordCount() const override { return static_cast<uint32_t>(records_.size()); }
  bool Eof() const override { return eof_; }
  bool Bof() const override { return bof_; }
  void GoTop() override;
  void GoBottom() override;
  void Skip(int n) override;
  std::string Text(std::string_view field) const override;
  std::string Comments() const override { return HasCurrentRecord() ? records_[pos_].comments : ""; }

 private:
  std::vector<FakeContact> records_;
  size_t pos_ = 0;
  bool eof_ = true;
  bool bof_ = true;
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_FAKE_CONTACTS_H_
