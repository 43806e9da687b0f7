// Appending and scanning contact-sized records: the table layer against
// SQLite doing the same work. Bulk loads use the deferred-sync mode in one
// exclusive open (SQLite: one transaction); shared single appends sync every
// record as the table layer's default does (SQLite: one transaction per row
// with synchronous=FULL).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/dbf/record_batches.h"

#ifdef HALDOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

#include "bench/bench_support.h"

namespace {

using hal::DbfTable;
using hal::RecordBatches;
using hal::Value;

// A scratch directory, removed afterwards.
class ScratchDir {
 public:
  // mkdtemp() writes the unique name over the X's, so the template must be a writable array, not a
  // string literal.
  ScratchDir() {
    char tmpl[] = "/tmp/haldor-bench-XXXXXX";
    path_ = ::mkdtemp(tmpl);
  }
  // Locals are destroyed in reverse order, so a table declared after the directory is gone before
  // its files are removed.
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The contact table's fields.
std::vector<hal::DbfField> ContactFields() {
  // Names and widths run in parallel, and the position is the field number used below: 0 is ACCT,
  // 5 FIRST, 7 LAST, 9 COMPANY and 11 BADDR1. The widths add up to 390 bytes.
  const char* names[] = {"ACCT",   "CODE1",  "CODE2",   "CODE3",  "CODE4",  "FIRST",    "MI",
                         "LAST",   "TITLE",  "COMPANY", "DEPT",   "BADDR1", "BADDR2",   "BCITY",
                         "BSTATE", "BZIP",   "BPHONE",  "BEXT",   "BFAX",   "HADDR1",   "HADDR2",
                         "HCITY",  "HSTATE", "HZIP",    "HPHONE", "HFAX",   "COMMENTS", "DATE"};
  const int widths[] = {7, 3, 3,  3, 3,  15, 1,  15, 15, 40, 30, 30, 30, 20,
                        2, 6, 14, 5, 14, 30, 30, 20, 2,  6,  14, 14, 10, 8};
  std::vector<hal::DbfField> fields;
  for (int i = 0; i < 28; ++i)
    fields.push_back(hal::NormalizedField(names[i], i == 26 ? 'M' : i == 27 ? 'D' : 'C', widths[i], 0));
  return fields;
}

// prefix + n (built without operator+, which trips a false -Wrestrict in GCC 12 at -O3).
std::string Text(const char* prefix, int n, const char* suffix = "") {
  // snprintf() cuts at 63 characters; the texts built here, such as "Company number 310", are far
  // shorter.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%d%s", prefix, n, suffix);
  return buf;
}

// Starts from a blank record and fills the five fields that the SQLite table also has. The
// remainders make names repeat: i = 1000 gives A1000, First23, Last1000, "Company number 67" and
// "1000 Main Street".
std::string FilledRecord(const DbfTable& t, int i) {
  std::string rec = t.BlankRecord();
  // The cast lets SetField() be called through the const reference; the table object itself must
  // not be const.
  auto& self = const_cast<DbfTable&>(t);
  self.SetField(&rec, 0, Value::Chars(Text("A", i)));
  self.SetField(&rec, 5, Value::Chars(Text("First", i % 977)));
  self.SetField(&rec, 7, Value::Chars(Text("Last", i % 1409)));
  self.SetField(&rec, 9, Value::Chars(Text("Company number ", i % 311)));
  self.SetField(&rec, 11, Value::Chars(Text("", i, " Main Street")));
  return rec;
}

// Times n single-record appends into a new table per iteration. Creating and opening it is off the
// clock, but Close() is on it, so work put off until then is counted.
void DbfAppend(benchmark::State& state, DbfTable::SyncMode sync, bool exclusive) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ScratchDir dir;
    DbfTable::Create(dir.File("NAME.DBF"), ContactFields(), {});
    DbfTable::Options o;
    o.sync = sync;
    o.exclusive = exclusive;
    auto t = DbfTable::Open(dir.File("NAME.DBF"), o);
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) {
      // Building the record is timed too, as building the texts is on the SQLite side.
      t->AppendRecord(FilledRecord(*t, i));
      // Dropping the locks after each record keeps a shared append from profiting by a lock held
      // over from the one before.
      if (!exclusive) t->UnlockAll();
    }
    t->Close();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_DbfAppendBulk(benchmark::State& state) { DbfAppend(state, DbfTable::SyncMode::kDeferred, true); }
void BM_DbfAppendSharedSynced(benchmark::State& state) { DbfAppend(state, DbfTable::SyncMode::kEveryWrite, false); }
BENCHMARK(BM_DbfAppendBulk)->Arg(100000)->Unit(benchmark::kMillisecond);
// The reported ratio compares times for whole runs, so this count must stay equal to that of
// BM_SqliteInsertEachCommitted.
BENCHMARK(BM_DbfAppendSharedSynced)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_DbfScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScratchDir dir;
  DbfTable::Create(dir.File("NAME.DBF"), ContactFields(), {});
  {
    // The exclusive open ends with this block, before the file is opened again for the scan.
    DbfTable::Options o;
    o.exclusive = true;
    o.sync = DbfTable::SyncMode::kDeferred;
    auto t = DbfTable::Open(dir.File("NAME.DBF"), o);
    for (int i = 0; i < n; ++i) t->AppendRecord(FilledRecord(*t, i));
  }
  auto t = DbfTable::Open(dir.File("NAME.DBF"), {});
  std::string rec;
  Value v;
  for (auto _ : state) {
    size_t total = 0;
    // Record numbers start at 1, so the last one is record_count() itself.
    for (uint32_t r = 1; r <= t->record_count(); ++r) {
      t->ReadRecord(r, &rec);
      t->GetField(rec, 7, &v);
      total += v.text().size();
    }
    // Using the sum keeps the compiler from dropping the reads as dead code.
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DbfScan)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same scan through RecordBatches, many records per read.
void BM_DbfScanBatched(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScratchDir dir;
  DbfTable::Create(dir.File("NAME.DBF"), ContactFields(), {});
  {
    DbfTable::Options o;
    o.exclusive = true;
    o.sync = DbfTable::SyncMode::kDeferred;
    auto t = DbfTable::Open(dir.File("NAME.DBF"), o);
    std::string batch;
    // The whole table is gathered in memory for one append: 100000 records of 391 bytes, deletion
    // mark included, take about 39 MB.
    for (int i = 0; i < n; ++i) batch += FilledRecord(*t, i);
    t->AppendRecords(batch);
  }
  auto t = DbfTable::Open(dir.File("NAME.DBF"), {});
  std::string chunk;
  Value v;
  for (auto _ : state) {
    size_t total = 0;
    // The range is given in record numbers from 1, while record(i) counts from 0 within the
    // current batch. Next() has to succeed before a batch is used, hence its place in the loop
    // condition.
    for (RecordBatches batches(*t, 1, t->record_count(), &chunk); batches.Next();) {
      for (uint32_t i = 0; i < batches.count(); ++i) {
        t->GetField(batches.record(i), 7, &v);
        total += v.text().size();
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DbfScanBatched)->Arg(100000)->Unit(benchmark::kMillisecond);

// Bulk load through AppendRecords() in batches of 500.
void BM_DbfAppendBatched(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ScratchDir dir;
    DbfTable::Create(dir.File("NAME.DBF"), ContactFields(), {});
    DbfTable::Options o;
    o.exclusive = true;
    o.sync = DbfTable::SyncMode::kDeferred;
    auto t = DbfTable::Open(dir.File("NAME.DBF"), o);
    state.ResumeTiming();
    std::string batch;
    for (int i = 0; i < n; ++i) {
      batch += FilledRecord(*t, i);
      // True at i = 499, 999 and so on, so a full batch holds 500 records. With n = 1200 the
      // append after the loop writes the remaining 200; with 100000 nothing is left for it.
      if (i % 500 == 499) {
        t->AppendRecords(batch);
        batch.clear();
      }
    }
    if (!batch.empty()) t->AppendRecords(batch);
    t->Close();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DbfAppendBatched)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef HALDOR_HAVE_SQLITE
// With one_transaction the rows share a single commit; without it SQLite commits each INSERT by
// itself, and synchronous=FULL makes each commit wait for the disk.
void SqliteAppend(benchmark::State& state, bool one_transaction) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ScratchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(dir.File("bench.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE name(acct TEXT, first TEXT, last TEXT, company TEXT, baddr1 TEXT)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* st = nullptr;
    // Prepared once and off the clock, so parsing the SQL is not measured.
    sqlite3_prepare_v2(db, "INSERT INTO name VALUES(?,?,?,?,?)", -1, &st, nullptr);
    state.ResumeTiming();
    if (one_transaction) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i) {
      std::string f[5] = {Text("A", i), Text("First", i % 977), Text("Last", i % 1409),
                          Text("Company number ", i % 311), Text("", i, " Main Street")};
      // SQLite numbers parameters from 1, hence k + 1. SQLITE_TRANSIENT makes it copy the text,
      // since f is rebuilt for each row.
      for (int k = 0; k < 5; ++k) sqlite3_bind_text(st, k + 1, f[k].c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      // A statement that has been stepped must be reset before it can be bound again.
      sqlite3_reset(st);
    }
    if (one_transaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Finalized first because sqlite3_close() refuses with SQLITE_BUSY while a statement is open.
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_SqliteInsertOneTransaction(benchmark::State& state) { SqliteAppend(state, true); }
void BM_SqliteInsertEachCommitted(benchmark::State& state) { SqliteAppend(state, false); }
BENCHMARK(BM_SqliteInsertOneTransaction)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInsertEachCommitted)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SqliteScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScratchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open(dir.File("bench.db").c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE name(acct TEXT, first TEXT, last TEXT, company TEXT, baddr1 TEXT)", nullptr, nullptr,
               nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO name VALUES(?,?,?,?,?)", -1, &ins, nullptr);
  for (int i = 0; i < n; ++i) {
    std::string last = Text("Last", i % 1409);
    // Only the column the scan reads is bound; unbound parameters are stored as NULL.
    sqlite3_bind_text(ins, 3, last.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT last FROM name", -1, &st, nullptr);
  for (auto _ : state) {
    size_t total = 0;
    while (sqlite3_step(st) == SQLITE_ROW) total += static_cast<size_t>(sqlite3_column_bytes(st, 0));
    // Rewinds the query so that the next iteration starts at the first row.
    sqlite3_reset(st);
    benchmark::DoNotOptimize(total);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SqliteScan)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Each pair names our benchmark first, then its peer. A pair with no time for either side is
  // left out of the ratios, as when a filter skips it or the build has no SQLite. BM_DbfAppendBulk
  // and BM_DbfScan are in no pair and show only their own times.
  hal::bench::RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_DbfAppendBatched", "BM_SqliteInsertOneTransaction"},
      {"BM_DbfAppendSharedSynced", "BM_SqliteInsertEachCommitted"},
      {"BM_DbfScanBatched", "BM_SqliteScan"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
