/*
 * Moves a pointer over positions in the current order; a position maps to a record through order_
 * or, while that is empty, is the record number less one. GoTop, GoBottom and Skip pass over
 * records that VisibleAt rejects, while GoTo lands on an existing record even if it is hidden. At
 * end of file position_ equals count_ and RecNo gives count_ + 1.
 */
#include "tests/support/fake_browse_table.h"

#include <algorithm>
#include <numeric>

namespace hal {

FakeBrowseTable::FakeBrowseTable(long count) : count_(count) { GoTop(); }

FakeBrowseTable::FakeBrowseTable(const std::vector<std::string>& names) : count_(static_cast<long>(names.size())) {
  for (long i = 0; i < count_; ++i) names_[i + 1] = names[i];
  GoTop();
}

std::string FakeBrowseTable::name(long record) const {
  auto it = names_.find(record);
  return it != names_.end() ? it->second : "Name" + std::to_string(record);
}

void FakeBrowseTable::set_deleted(long record, bool deleted) {
  if (deleted) {
    deleted_.insert(record);
  } else {
    deleted_.erase(record);
  }
}

bool FakeBrowseTable::VisibleAt(long position) const {
  // Rejected records count as visits too, and so do checks made through Visible().
  ++visits_;
  const long record = RecordAt(position);
  if (hide_deleted_ && deleted_.count(record)) return false;
  return !filter_ || filter_(record);
}

bool FakeBrowseTable::Visible() const { return !eof_ && VisibleAt(position_); }

long FakeBrowseTable::RecNo() const { return position_ >= count_ ? count_ + 1 : RecordAt(position_); }

void FakeBrowseTable::GoTop() {
  bof_ = false;
  for (position_ = 0; position_ < count_ && !VisibleAt(position_); ++position_) {
  }
  eof_ = position_ >= count_;
  // With no visible record the table is at its end and its beginning at once.
  if (eof_) {
    position_ = count_;
    bof_ = true;
  }
}

void FakeBrowseTable::GoBottom() {
  bof_ = false;
  position_ = count_ - 1;
  while (position_ >= 0 && !VisibleAt(position_)) --position_;
  eof_ = position_ < 0;
  if (eof_) {
    position_ = count_;
    bof_ = true;
  }
}

void FakeBrowseTable::GoTo(long record) {
  bof_ = false;
  if (record < 1 || record > count_) {
    position_ = count_;
    eof_ = true;
    return;
  }
  eof_ = false;
  if (order_.empty()) {
    position_ = record - 1;
  } else {
    position_ = std::find(order_.begin(), order_.end(), record) - order_.begin();
  }
}

// Hidden records don't use up a step: with record 3 of 5 hidden, Skip(2) from record 1 stops on 2,
// then on 4.
void FakeBrowseTable::Skip(long n) {
  eof_ = false;
  bof_ = false;
  for (; n > 0; --n) {
    long p = position_ + 1;
    while (p < count_ && !VisibleAt(p)) ++p;
    position_ = p;
    if (p >= count_) {
      position_ = count_;
      eof_ = true;
      return;
    }
  }
  for (; n < 0; ++n) {
    // At end of file position_ is count_, so the first step back tries the last record.
    long p = position_ - 1;
    while (p >= 0 && !VisibleAt(p)) --p;
    if (p < 0) {
      // Before the first record: stay on the first visible one.
      bof_ = true;
      GoTop();
      // GoTop clears bof_, so it has to be set after the call.
      bof_ = true;
      return;
    }
    position_ = p;
  }
}

void FakeBrowseTable::OrderByName() {
  const long current = RecNo();
  const bool at_end = eof_;
  order_.resize(static_cast<size_t>(count_));
  std::iota(order_.begin(), order_.end(), 1L);
  // Stable, so records with equal names stay in record-number order.
  std::stable_sort(order_.begin(), order_.end(), [this](long a, long b) { return name(a) < name(b); });
  if (at_end) {
    position_ = count_;
  } else {
    // The record's position has changed with the sort, so it is looked up again by number.
    GoTo(current);
  }
}

long FakeBrowseTable::Append(std::string name) {
  ++count_;
  names_[count_] = std::move(name);
  // The new record goes last whatever its name, until OrderByName sorts again.
  if (!order_.empty()) order_.push_back(count_);
  return count_;
}

}  // namespace hal
