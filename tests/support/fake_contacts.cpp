/*
 * Keeps a record pointer and its end flags in step, with end of file at one past the last record,
 * where field reads give blanks.
 */
#include "tests/support/fake_contacts.h"

#include "contacts/contact_layout.h"

namespace hal::testing {

void FakeContacts::GoTop() {
  pos_ = 0;
  eof_ = records_.empty();
  bof_ = records_.empty();
}

void FakeContacts::GoBottom() {
  pos_ = records_.empty() ? 0 : records_.size() - 1;
  eof_ = records_.empty();
  bof_ = records_.empty();
}

void FakeContacts::Skip(int n) {
  bof_ = false;
  if (records_.empty()) {
    eof_ = bof_ = true;
    return;
  }
  // At end of file the record count is the base, so with three records Skip(-1) gives 2, the last
  // one.
  long target = static_cast<long>(eof_ ? records_.size() : pos_) + n;
  if (target >= static_cast<long>(records_.size())) {
    pos_ = records_.size();
    eof_ = true;
  } else if (target < 0) {
    pos_ = 0;
    eof_ = false;
    bof_ = true;
  } else {
    pos_ = static_cast<size_t>(target);
    eof_ = false;
  }
}

std::string FakeContacts::Text(std::string_view field) const {
  int width = 0;
  for (const ContactField& f : ContactFields()) {
    if (field == f.name) width = f.width;
  }
  std::string text;
  if (HasCurrentRecord()) {
    auto it = records_[pos_].fields.find(std::string(field));
    if (it != records_[pos_].fields.end()) text = it->second;
  }
  // Also cuts longer text; a name not in the layout has width 0 and yields an empty string.
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

}  // namespace hal::testing
