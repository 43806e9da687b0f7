// The query builder's Count and the match viewer's search against SQLite on
// the same contacts: counting the records of
// (UPPER(BCITY)=UPPER("boston")) under exact comparison, and searching the
// whole table for a last name containing "ZZZQ" (no match), as the viewer
// does before it reports "No matches". The table is opened shared, as the
// program opens NAME.DBF; the key poll and the progress display run as in
// the program, on a headless screen. SQLite answers the same conditions
// over the same columns, blank-padded as the table holds them.
//
// N: --rows=N or HALDOR_BENCH_ROWS (default 20000).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "contacts/contact_layout.h"
#include "find/query_condition.h"
#include "find/query_scan.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

#ifdef HALDOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

#include "bench/bench_support.h"
#include "bench/contact_rows.h"

namespace {

using hal::FitToWidth;
using hal::bench::MakeContactRow;
using hal::bench::PutField;
using hal::bench::RatioReporter;
using hal::bench::RowsSetting;

// Times a full count and a fruitless search through the engine and, where SQLite is compiled in,
// the same two conditions in SQL, then hands the paired names to a ratio reporter. main fills one
// BenchData, and each benchmark function opens that table, or a database kept in the same
// directory, through an object of its own. The Boston rows tallied during the fill are the answer
// both counting benchmarks are checked against. The functions hold only a pointer to the data, so
// it must outlive the runs.
constexpr const char* kCountQuery = "(UPPER(BCITY)=UPPER(\"boston\"))";
// Must match no generated last name: a hit makes the benchmark report an error instead of timing a
// whole scan.
constexpr const char* kFindQuery = "(\"ZZZQ\"$LAST)";

struct BenchData {
  size_t rows;
  size_t bostons = 0;
  std::string dir;
  std::string table;

  explicit BenchData(size_t n) : rows(n) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array, not a
    // pointer to a literal.
    char tmpl[] = "/tmp/query_scan_bench.XXXXXX";
    dir = ::mkdtemp(tmpl);
    table = dir + "/NAME.DBF";
    hal::DbfTable::Options o;
    o.sync = hal::DbfTable::SyncMode::kDeferred;
    hal::DbfTable::Create(table, hal::ContactTableStructure(), o);
    auto t = hal::DbfTable::Open(table, o);
    const auto& fields = t->fields();
    auto field = [&](const char* name) { return fields[static_cast<size_t>(t->FieldIndex(name))]; };
    // Looked up once here, so the row callback below does no search by name for each record.
    const hal::DbfField f_last = field("LAST"), f_first = field("FIRST"), f_bcity = field("BCITY");
    hal::bench::AppendRecordsInBatches(*t, rows, [&](size_t i) {
      hal::bench::ContactRow r = MakeContactRow(i);
      std::string rec = t->BlankRecord();
      PutField(&rec, f_last, r.last);
      PutField(&rec, f_first, r.first);
      PutField(&rec, f_bcity, r.bcity);
      // Compares the unpadded city in this exact spelling, while the queries fold case. A row
      // spelled "BOSTON" would be counted by them but not here, and the count check would fail.
      if (r.bcity == "Boston") ++bostons;
      return rec;
    });
    t->Close();
  }
  // Takes query.db with it as well, since the SQLite side keeps its database in this directory.
  // Copying is deleted so that two objects cannot both remove it.
  ~BenchData() { hal::bench::RemoveDirectory(dir); }
  BenchData(const BenchData&) = delete;
  BenchData& operator=(const BenchData&) = delete;
};

// A run time with the table open shared in record order on a headless
// screen, exact comparison on as the builder leaves it.
class QueryRun {
 public:
  explicit QueryRun(BenchData* data) {
    rt_.console().set_backend(std::make_unique<hal::HeadlessBackend>(rt_));
    // The SQL side compares the whole trimmed city, so the engine has to compare exactly too.
    rt_.switches().exact = true;
    area_ = &rt_.work_areas().current();
    area_->Use(data->table);
  }
  hal::Runtime& rt() { return rt_; }
  hal::WorkArea& area() { return *area_; }

 private:
  hal::Runtime rt_;
  // Points into rt_, so it is usable only as long as this object lives.
  hal::WorkArea* area_ = nullptr;
};

void EngineCount(benchmark::State& state, BenchData* data) {
  QueryRun run(data);
  hal::CountResult result;
  for (auto _ : state) {
    run.area().GoTop();
    // Built inside the loop, so preparing the condition is part of each timing, as are the
    // progress lines drawn by the callback.
    hal::GuardedCondition query(run.rt(), kCountQuery);
    result = hal::CountMatches(run.rt(), run.area(), query, [&](const hal::CountResult& progress) {
      run.rt().console().Say(21, 18, std::to_string(progress.matches) + " matches found");
    });
  }
  // Checks the last iteration only. The right number of matches is not enough: with 20000 rows, a
  // count that visited 19999 is rejected.
  if (result.matches != data->bostons || result.counted != data->rows) state.SkipWithError("wrong count");
  state.counters["rows"] = static_cast<double>(data->rows);
}

void EngineFindNothing(benchmark::State& state, BenchData* data) {
  QueryRun run(data);
  // Starts as true so that a search which never sets it is reported as an error.
  bool found = true;
  for (auto _ : state) {
    run.area().GoTop();
    hal::GuardedCondition query(run.rt(), kFindQuery);
    hal::FindMatch(run.rt(), run.area(), query, false, &found);
  }
  if (found) state.SkipWithError("found a match");
  state.counters["rows"] = static_cast<double>(data->rows);
}

#ifdef HALDOR_HAVE_SQLITE

class Sqlite {
 public:
  explicit Sqlite(BenchData* data) {
    const std::string path = data->dir + "/query.db";
    // Asked before the open and load can create the file. The benchmark functions may be called
    // several times in one run, and only the first finds no database and loads the rows.
    const bool fresh = ::access(path.c_str(), F_OK) != 0;
    sqlite3_open(path.c_str(), &db_);
    hal::bench::SqliteExec(db_, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    if (fresh) Load(data->rows);
    // rtrim removes the padding, without which "BOSTON" plus 14 blanks would not equal the six
    // letters.
    count_ = hal::bench::SqlitePrepare(db_, "SELECT count(*) FROM t WHERE upper(rtrim(bcity))=upper('boston')");
    // LIMIT 1 stops at the first hit; with none, the scan reads every row.
    find_ = hal::bench::SqlitePrepare(db_, "SELECT rowid FROM t WHERE instr(last, 'ZZZQ') > 0 LIMIT 1");
  }
  ~Sqlite() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    sqlite3_finalize(count_);
    sqlite3_finalize(find_);
    sqlite3_close(db_);
  }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  size_t Count() {
    // A count without GROUP BY yields exactly one row, so a single step is enough. The column is
    // read before the reset, which ends access to that row.
    sqlite3_step(count_);
    const size_t n = static_cast<size_t>(sqlite3_column_int64(count_, 0));
    sqlite3_reset(count_);
    return n;
  }
  bool FindAny() {
    const bool found = sqlite3_step(find_) == SQLITE_ROW;
    sqlite3_reset(find_);
    return found;
  }

 private:
  void Load(size_t rows) {
    hal::bench::SqliteExec(db_, "CREATE TABLE t(last TEXT, first TEXT, bcity TEXT)");
    // One transaction around all the inserts; otherwise each would be committed separately.
    hal::bench::SqliteExec(db_, "BEGIN");
    sqlite3_stmt* insert = hal::bench::SqlitePrepare(db_, "INSERT INTO t VALUES(?1, ?2, ?3)");
    for (size_t i = 0; i < rows; ++i) {
      hal::bench::ContactRow r = MakeContactRow(i);
      const std::string last = FitToWidth(r.last, 15), first = FitToWidth(r.first, 15), city = FitToWidth(r.bcity, 20);
      // SQLITE_TRANSIENT makes SQLite copy the text, so nothing depends on these strings after the
      // iteration ends.
      sqlite3_bind_text(insert, 1, last.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, first.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, city.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    hal::bench::SqliteExec(db_, "COMMIT");
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
};

void SqliteCount(benchmark::State& state, BenchData* data) {
  Sqlite db(data);
  size_t n = 0;
  for (auto _ : state) n = db.Count();
  if (n != data->bostons) state.SkipWithError("wrong count");
  state.counters["rows"] = static_cast<double>(data->rows);
}

void SqliteFindNothing(benchmark::State& state, BenchData* data) {
  Sqlite db(data);
  bool found = true;
  for (auto _ : state) found = db.FindAny();
  if (found) state.SkipWithError("found a match");
  state.counters["rows"] = static_cast<double>(data->rows);
}

#endif  // HALDOR_HAVE_SQLITE

}  // namespace

int main(int argc, char** argv) {
  const size_t rows = RowsSetting(&argc, argv);
  benchmark::Initialize(&argc, argv);
  BenchData data(rows);
  benchmark::RegisterBenchmark("QueryCount", EngineCount, &data)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("QueryFindNothing", EngineFindNothing, &data)->Unit(benchmark::kMillisecond);
#ifdef HALDOR_HAVE_SQLITE
  benchmark::RegisterBenchmark("SqliteCount", SqliteCount, &data)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SqliteFindNothing", SqliteFindNothing, &data)->Unit(benchmark::kMillisecond);
#endif
  // The names must equal the registered ones, or a pair has no times to compare.
  RatioReporter reporter({{"QueryCount", "SqliteCount"}, {"QueryFindNothing", "SqliteFindNothing"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
