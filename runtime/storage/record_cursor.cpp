// RecordCursor: the record pointer - SKIP, GO, SEEK, the filter, LOCATE,
// CONTINUE and COUNT.
#include "runtime/storage/record_cursor.h"

#include <algorithm>

#include "runtime/core/cp437_case.h"
#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/record_batches.h"
#include "runtime/storage/index/index_key.h"
#include "runtime/storage/work_area_internal.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

bool AllBlanks(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// Whether an entry's key satisfies a SEEK for `seek` (as EncodeSeekKey gave
// it): character keys begin with it under the index's collation (equal it,
// blank-padded, when `exact`), other keys equal it.
bool KeyMatches(std::string_view key, std::string_view seek, bool exact, const IndexFile& index) {
  if (index.key_type() != KeyType::kCharacter) return key == seek;
  if (seek.size() > key.size()) {
    if (!AllBlanks(seek.substr(key.size()))) return false;
    seek = seek.substr(0, key.size());
  }
  // A whole-key seek matches the key's own bytes; a partial one, the
  // letters accents aside as the index's collation has them.
  if (exact) return key.substr(0, seek.size()) == seek && AllBlanks(key.substr(seek.size()));
  return KeyBegins(key, seek, index.collation());
}

}  // namespace

RecordCursor::RecordCursor(Runtime& rt, WorkAreas& areas, int number, const std::string& alias, IndexSet& indexes)
    : rt_(rt), areas_(areas), number_(number), alias_(alias), indexes_(indexes) {}

void RecordCursor::RequireTable(const char* command) const { hal::RequireTable(table_, command, number_); }

void RecordCursor::Attach(DbfTable& table) {
  table_ = &table;
  blank_ = table.BlankRecord();
}

void RecordCursor::Detach() {
  run_lock_.reset();
  run_prepared_ = false;
  kept_records_.Clear();
  table_ = nullptr;
  recno_ = 0;
  eof_ = bof_ = true;
  found_ = false;
  record_.clear();
  blank_.clear();
  cursor_synced_ = false;
  filter_.reset();
  locate_for_.reset();
  locate_while_.reset();
}

void RecordCursor::PrepareIndexes(bool all) {
  if (!all && run_depth_ > 0 && run_prepared_) return;  // checked at the start of the run
  if (indexes_.Prepare(all)) cursor_synced_ = false;
  if (run_depth_ > 0) run_prepared_ = true;
}

RecordCursor::ReadRun::ReadRun(RecordCursor& cursor) : cursor_(cursor) {
  if (cursor_.run_depth_ == 0 && cursor_.table_ && !cursor_.table_->exclusive()) {
    cursor_.run_lock_ = std::make_unique<IndexLock::Guard>(cursor_.indexes_.lock(), LockMode::kShared);
    ++cursor_.run_depth_;
    try {
      cursor_.PrepareIndexes(false);  // the one check of the run: the table's count and stamp, the index
    } catch (...) {
      --cursor_.run_depth_;
      cursor_.run_lock_.reset();
      throw;
    }
    return;
  }
  ++cursor_.run_depth_;
}

RecordCursor::ReadRun::~ReadRun() {
  if (--cursor_.run_depth_ > 0) return;
  cursor_.run_lock_.reset();
  cursor_.run_prepared_ = false;
}

void RecordCursor::RefreshTable() {
  if (run_depth_ == 0 && !table_->exclusive()) table_->Refresh();
}

void RecordCursor::ReadForMove(uint32_t recno, std::string* record) {
  // Every move refreshed the count and stamp before it reads (or its run
  // did), so they tell whether anybody changed the table since.
  ForgetKeptIfTableChanged();
  if (const std::string* kept = kept_records_.Find(recno)) {
    record->assign(*kept);
    return;
  }
  table_->ReadRecord(recno, record);  // may refresh the count: KeepRecord looks again
  KeepRecord(recno, *record);
}

void RecordCursor::KeepRecord(uint32_t recno, std::string_view record) {
  ForgetKeptIfTableChanged();
  kept_records_.Keep(recno, record);
}

void RecordCursor::ForgetKeptIfTableChanged() {
  const TableStamp now{table_->record_count(), table_->change_stamp()};
  if (now != kept_stamp_) {
    kept_records_.Clear();
    kept_stamp_ = now;
  }
}

void RecordCursor::LandOn(uint32_t recno, std::string_view record) {
  SetPosition(recno, record);
  cursor_synced_ = false;
}

void RecordCursor::TakeRewritten(std::string record) {
  kept_records_.Forget(recno_);  // the stamp moved on too; this says so even where it could not
  record_ = std::move(record);
  cursor_synced_ = false;
}

template <typename Move>
auto RecordCursor::RepairingIndexes(const Move& move) -> decltype(move()) {
  try {
    return move();
  } catch (const RuntimeFault& fault) {
    if (!indexes_.RepairDamaged(fault)) throw;
  }
  cursor_synced_ = false;
  return move();
}

bool RecordCursor::Visible(std::string_view record, uint32_t recno) {
  if (rt_.switches().deleted && DbfTable::IsDeleted(record)) return false;
  if (!filter_) return true;
  ScanScope scope(*this, record, recno);
  return filter_->EvaluateCondition(rt_);
}

bool RecordCursor::CurrentVisible() {
  if (!table_ || eof_) return false;
  return Visible(record_, recno_);
}

void RecordCursor::SetPosition(uint32_t recno, std::string_view record) {
  recno_ = recno;
  record_.assign(record);
  eof_ = false;
  bof_ = false;
}

void RecordCursor::SetEof() {
  recno_ = LastRec() + 1;
  record_ = blank_;
  eof_ = true;
  cursor_synced_ = false;
}

bool RecordCursor::SyncCursor(OpenIndex& index) {
  if (cursor_synced_) return cursor_exact_;
  // Another user may have changed the record's key: look for it where its
  // key is now.
  if (!table_->exclusive() && recno_ <= table_->record_count()) ReadForMove(recno_, &record_);
  indexes_.ComputeKey(index, record_, recno_, &key_);
  cursor_exact_ = index.file->SeekEntry(key_, recno_);
  cursor_synced_ = true;
  return cursor_exact_;
}

[[noreturn]] static void StaleEntry(const std::string& index, const std::string& table, uint32_t recno) {
  throw RuntimeFault(FaultKind::kData, index + " lists record " + std::to_string(recno) + ", which " + table +
                                           " does not have; the index does not match its table (REINDEX)");
}

void RecordCursor::ScanForward(Start start, const Visitor& visit) {
  if (!table_) return;
  OpenIndex* ix = indexes_.controlling();
  if (ix != nullptr) {
    WorkAreas::ScopedSelect select(areas_, number_);
    IndexLock::Guard read(indexes_.lock(), LockMode::kShared);
    // From the cursor the caller placed (SEEK), under the read lock it holds
    // and after its own check: checking again would read the header twice.
    if (start != Start::kCursor) PrepareIndexes(false);
    IndexFile& f = *ix->file;
    bool ok = false;
    switch (start) {
      case Start::kTop: ok = f.First(); break;
      case Start::kCursor: ok = f.on_entry(); break;
      case Start::kCurrent:
        if (!eof_) {
          SyncCursor(*ix);
          ok = f.on_entry();
        }
        break;
      case Start::kAfterCurrent:
        if (!eof_) ok = SyncCursor(*ix) ? f.Next() : f.on_entry();
        break;
    }
    const uint32_t count = table_->record_count();
    while (ok) {
      const uint32_t r = f.recno();
      if (r == 0 || r > count) StaleEntry(ix->path, table_->label(), r);
      ReadForMove(r, &scratch_);
      if (Visible(scratch_, r)) {
        Step step;
        {
          ScanScope scope(*this, scratch_, r);
          step = visit(r, scratch_, f.key());
        }
        if (step == Step::kStopHere) {
          SetPosition(r, scratch_);
          cursor_synced_ = true;
          cursor_exact_ = true;
          return;
        }
        if (step == Step::kStopEof) break;
      }
      ok = f.Next();
    }
    SetEof();
    return;
  }

  RefreshTable();
  const uint32_t count = table_->record_count();
  uint32_t r = 1;
  if (start == Start::kCurrent) r = eof_ ? count + 1 : recno_;
  if (start == Start::kAfterCurrent) r = eof_ ? count + 1 : recno_ + 1;
  // Batches start small and grow, so a SKIP or a CONTINUE that stops soon
  // reads little, while a long scan reads in large batches.
  for (RecordBatches batches(*table_, r, count, &batch_, kScanBatchBytes, kFirstScanBatchBytes); batches.Next();) {
    for (uint32_t i = 0; i < batches.count(); ++i) {
      const uint32_t recno = batches.first() + i;
      const std::string_view record = batches.record(i);
      if (!Visible(record, recno)) continue;
      Step step;
      {
        ScanScope scope(*this, record, recno);
        step = visit(recno, record, std::string_view());
      }
      if (step == Step::kStopHere) {
        SetPosition(recno, record);
        return;
      }
      if (step == Step::kStopEof) {
        SetEof();
        return;
      }
    }
  }
  SetEof();
}

void RecordCursor::SkipBack(int64_t n, bool from_bottom) {
  OpenIndex* ix = indexes_.controlling();
  int64_t left = n;
  if (ix != nullptr) {
    WorkAreas::ScopedSelect select(areas_, number_);
    IndexLock::Guard read(indexes_.lock(), LockMode::kShared);
    PrepareIndexes(false);
    IndexFile& f = *ix->file;
    bool ok;
    if (from_bottom || eof_) {
      ok = f.Last();
    } else {
      SyncCursor(*ix);
      ok = f.Prev();  // from the entry itself or from the one after where it would be
    }
    const uint32_t count = table_->record_count();
    while (ok) {
      const uint32_t r = f.recno();
      if (r == 0 || r > count) StaleEntry(ix->path, table_->label(), r);
      ReadForMove(r, &scratch_);
      if (Visible(scratch_, r) && --left == 0) {
        SetPosition(r, scratch_);
        cursor_synced_ = true;
        cursor_exact_ = true;
        return;
      }
      ok = f.Prev();
    }
  } else {
    RefreshTable();
    uint32_t r = (from_bottom || eof_) ? table_->record_count() : recno_ - 1;
    for (; r >= 1; --r) {
      ReadForMove(r, &scratch_);
      if (Visible(scratch_, r) && --left == 0) {
        SetPosition(r, scratch_);
        return;
      }
    }
  }
  // Moved back past the first visible record: stay on it, at BOF.
  GoTop();
  bof_ = true;
}

void RecordCursor::Skip(int64_t n) {
  if (!table_) return;
  if (n == 0) {
    if (!eof_) {
      RefreshTable();
      if (run_depth_ > 0) {
        ReadForMove(recno_, &record_);
      } else {
        // The record as it is now, also after a change that did not move
        // the stamp (another program's); later moves get this one too.
        table_->ReadRecord(recno_, &record_);
        KeepRecord(recno_, record_);
      }
    }
    return;
  }
  bof_ = false;  // a move back past the first record sets it again
  RepairingIndexes([&] {
    if (n > 0) {
      if (eof_) return;
      int64_t left = n;
      ScanForward(Start::kAfterCurrent, [&](uint32_t, std::string_view, std::string_view) {
        return --left == 0 ? Step::kStopHere : Step::kNext;
      });
      return;
    }
    SkipBack(-n, false);
  });
}

uint32_t RecordCursor::Refresh() {
  if (table_) RefreshTable();
  return LastRec();
}

void RecordCursor::GoTop() {
  if (!table_) return;
  RepairingIndexes(
      [&] { ScanForward(Start::kTop, [](uint32_t, std::string_view, std::string_view) { return Step::kStopHere; }); });
  bof_ = eof_;  // an empty (or wholly hidden) table is at both ends
}

void RecordCursor::GoBottom() {
  if (!table_) return;
  RepairingIndexes([&] { SkipBack(1, true); });
  if (!eof_) bof_ = false;
}

void RecordCursor::Goto(uint32_t recno) {
  if (!table_) return;
  RefreshTable();
  cursor_synced_ = false;
  bof_ = false;
  if (recno < 1 || recno > table_->record_count()) {
    SetEof();
    return;
  }
  ReadForMove(recno, &scratch_);
  SetPosition(recno, scratch_);
  // Back on the record the controlling index's cursor is on (a list that
  // walked a page and returns to its top): the cursor stays good.
  if (OpenIndex* ix = indexes_.controlling(); ix != nullptr && ix->file->on_entry() && ix->file->recno() == recno) {
    cursor_synced_ = true;
    cursor_exact_ = true;
  }
}

bool RecordCursor::Seek(const Value& value) {
  RequireTable("SEEK");
  OpenIndex* ix = indexes_.controlling();
  if (ix == nullptr) throw RuntimeFault(FaultKind::kOther, "SEEK: no index is controlling in " + alias_);
  WorkAreas::ScopedSelect select(areas_, number_);
  const bool found = RepairingIndexes([&] {
    IndexLock::Guard read(indexes_.lock(), LockMode::kShared);
    PrepareIndexes(false);
    IndexFile& f = *ix->file;
    std::string seek = EncodeSeekKey(value, f.key_type(), f.key_length());
    if (ix->folds_case && f.key_type() == KeyType::kCharacter) Cp437UpperInPlace(&seek);
    const bool exact = rt_.switches().exact;
    f.SeekFirst(seek, exact);
    bool matched = false;
    ScanForward(Start::kCursor, [&](uint32_t, std::string_view, std::string_view key) {
      matched = KeyMatches(key, seek, exact, f);
      return Step::kStopHere;
    });
    return matched;
  });
  found_ = found;
  bof_ = false;
  if (!found && !eof_ && !rt_.switches().softseek) SetEof();
  return found;
}

void RecordCursor::SetFilter(std::string_view text) {
  RequireTable("SET FILTER");
  if (AllBlanks(text)) {
    filter_.reset();
    return;
  }
  filter_ = Expression::Compile(rt_, text);
}

namespace {

// Entries Find() tries one by one in index order before it reads the whole
// table: a condition that many records meet is answered at once.
constexpr int kFindProbeEntries = 48;

}  // namespace

RecordCursor::FindResult RecordCursor::Find(FindFrom from, const std::function<bool()>& matches,
                                            const std::function<bool()>& stop) {
  RequireTable("LOCATE");
  if (from == FindFrom::kAfterCurrent && eof_) return FindResult::kNotFound;
  WorkAreas::ScopedSelect select(areas_, number_);
  auto meets = [&](uint32_t recno, std::string_view record) {
    if (!Visible(record, recno)) return false;
    ScanScope scope(*this, record, recno);
    return matches();
  };
  auto stopped = [&] { return stop && stop(); };

  OpenIndex* ix = indexes_.controlling();
  if (ix == nullptr) {
    RefreshTable();
    const uint32_t count = table_->record_count();
    const uint32_t first = from == FindFrom::kTop ? 1 : recno_ + 1;
    for (RecordBatches batches(*table_, first, count, &batch_, kScanBatchBytes, kFirstScanBatchBytes);
         batches.Next();) {
      if (stopped()) return FindResult::kStopped;
      for (uint32_t i = 0; i < batches.count(); ++i) {
        if (!meets(batches.first() + i, batches.record(i))) continue;
        SetPosition(batches.first() + i, batches.record(i));
        cursor_synced_ = false;
        return FindResult::kFound;
      }
    }
    return FindResult::kNotFound;
  }

  // A damaged page met on the way: the index is built again and the search
  // made once more on the sound file.
  return RepairingIndexes([&] { return FindInIndexOrder(*ix, from, meets, stopped); });
}

RecordCursor::FindResult RecordCursor::FindInIndexOrder(OpenIndex& index, FindFrom from,
                                                        const std::function<bool(uint32_t, std::string_view)>& meets,
                                                        const std::function<bool()>& stopped) {
  // One read lock for the whole search: no user changes the table or its
  // indexes while the matches are gathered and placed.
  IndexLock::Guard read(indexes_.lock(), LockMode::kShared);
  PrepareIndexes(false);
  IndexFile& f = *index.file;
  const uint32_t count = table_->record_count();
  bool ok = false;
  if (from == FindFrom::kTop) {
    ok = f.First();
  } else {
    ok = SyncCursor(index) ? f.Next() : f.on_entry();
  }
  auto land = [&](uint32_t r, std::string_view record) {
    SetPosition(r, record);
    cursor_synced_ = true;
    cursor_exact_ = true;
    return FindResult::kFound;
  };
  for (int probe = 0; ok && probe < kFindProbeEntries; ++probe) {
    if (stopped()) return FindResult::kStopped;
    const uint32_t r = f.recno();
    if (r == 0 || r > count) StaleEntry(index.path, table_->label(), r);
    table_->ReadRecord(r, &scratch_);
    if (meets(r, scratch_)) return land(r, scratch_);
    ok = f.Next();
  }
  if (!ok) return FindResult::kNotFound;

  // The rest of the table in record order, in large batches; then the
  // first match in index order, found by walking the index alone.
  std::vector<bool> hit(static_cast<size_t>(count) + 1, false);
  bool any = false;
  for (RecordBatches batches(*table_, 1, count, &batch_); batches.Next();) {
    if (stopped()) return FindResult::kStopped;
    for (uint32_t i = 0; i < batches.count(); ++i) {
      if (!meets(batches.first() + i, batches.record(i))) continue;
      hit[batches.first() + i] = true;
      any = true;
    }
  }
  if (!any) return FindResult::kNotFound;
  for (; ok; ok = f.Next()) {
    const uint32_t r = f.recno();
    if (r == 0 || r > count) StaleEntry(index.path, table_->label(), r);
    if (!hit[r]) continue;
    table_->ReadRecord(r, &scratch_);
    return land(r, scratch_);
  }
  return FindResult::kNotFound;
}

bool RecordCursor::DoLocate(Start start) {
  Expression* cond = locate_for_.get();
  Expression* whilst = locate_while_.get();
  if (whilst == nullptr && (start == Start::kTop || start == Start::kAfterCurrent)) {
    // Without WHILE the order in which records are tested does not matter:
    // the batched search.
    const FindResult result = Find(start == Start::kTop ? FindFrom::kTop : FindFrom::kAfterCurrent,
                                   [&] { return cond->EvaluateCondition(rt_); });
    found_ = result == FindResult::kFound;
    if (!found_) SetEof();
    return found_;
  }
  const bool found = RepairingIndexes([&] {
    bool hit = false;
    ScanForward(start, [&](uint32_t, std::string_view, std::string_view) {
      if (whilst != nullptr && !whilst->EvaluateCondition(rt_)) return Step::kStopHere;
      if (cond->EvaluateCondition(rt_)) {
        hit = true;
        return Step::kStopHere;
      }
      return Step::kNext;
    });
    return hit;
  });
  found_ = found;
  return found;
}

bool RecordCursor::Locate(std::string_view for_text, std::string_view while_text) {
  RequireTable("LOCATE");
  WorkAreas::ScopedSelect select(areas_, number_);
  auto cond = Expression::Compile(rt_, AllBlanks(for_text) ? std::string_view(".T.") : for_text);
  std::shared_ptr<Expression> whilst;
  if (!AllBlanks(while_text)) whilst = Expression::Compile(rt_, while_text);
  locate_for_ = std::move(cond);
  locate_while_ = std::move(whilst);
  return DoLocate(locate_while_ ? Start::kCurrent : Start::kTop);
}

bool RecordCursor::Continue() {
  RequireTable("CONTINUE");
  if (!locate_for_) throw RuntimeFault(FaultKind::kOther, "CONTINUE without LOCATE in " + alias_);
  if (eof_) {
    found_ = false;
    return false;
  }
  return DoLocate(Start::kAfterCurrent);
}

bool RecordCursor::ScanUntil(bool after_current, const std::function<bool()>& stop) {
  RequireTable("SCAN");
  WorkAreas::ScopedSelect select(areas_, number_);
  bool stopped = false;
  ScanForward(after_current ? Start::kAfterCurrent : Start::kCurrent,
              [&](uint32_t, std::string_view, std::string_view) {
                if (!stop()) return Step::kNext;
                stopped = true;
                return Step::kStopHere;
              });
  return stopped;
}

uint64_t RecordCursor::Count(std::string_view for_text, std::string_view while_text) {
  RequireTable("COUNT");
  WorkAreas::ScopedSelect select(areas_, number_);
  std::shared_ptr<Expression> cond;
  std::shared_ptr<Expression> whilst;
  if (!AllBlanks(for_text)) cond = Expression::Compile(rt_, for_text);
  if (!AllBlanks(while_text)) whilst = Expression::Compile(rt_, while_text);
  if (!whilst) {
    // Every visible record is looked at once whatever the order: read them
    // in record order, in large batches.
    uint64_t n = 0;
    RefreshTable();
    for (RecordBatches batches(*table_, 1, table_->record_count(), &batch_); batches.Next();) {
      for (uint32_t i = 0; i < batches.count(); ++i) {
        const uint32_t recno = batches.first() + i;
        const std::string_view record = batches.record(i);
        if (!Visible(record, recno)) continue;
        ScanScope scope(*this, record, recno);
        if (!cond || cond->EvaluateCondition(rt_)) ++n;
      }
    }
    SetEof();
    return n;
  }
  return RepairingIndexes([&] {
    uint64_t n = 0;
    ScanForward(Start::kCurrent, [&](uint32_t, std::string_view, std::string_view) {
      if (whilst && !whilst->EvaluateCondition(rt_)) return Step::kStopHere;
      if (!cond || cond->EvaluateCondition(rt_)) ++n;
      return Step::kNext;
    });
    return n;
  });
}

}  // namespace hal
