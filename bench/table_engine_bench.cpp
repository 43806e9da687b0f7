// The table engine through its work areas against SQLite on the same rows:
// N synthetic contacts in the NAME.DBF layout with every field filled, the
// table opened shared as the program opens it (PACK takes it exclusively),
// the three contact indexes built, random SEEKs on the name key, SKIP
// through the name order, a whole-table LOCATE/CONTINUE and COUNT with
// UPPER(BCITY)="BOSTON", and PACK with 10% of the records marked. SQLite
// gets the same rows with the same columns and bytes, the same three keys
// as expression indexes, and the same lookups and scans. Ratios (our time /
// SQLite's) and peak memory are printed at the end.
//
// N: --rows=N on the command line or HALDOR_BENCH_ROWS in the environment
// (default 20000, so a plain run is quick); the figures that matter are at
// --rows=1000000.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contacts/contact_layout.h"
#include "runtime/core/ascii_text.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

#ifdef HALDOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

#include "bench/bench_support.h"
#include "bench/contact_rows.h"

namespace {

using hal::bench::MakeContactRow;
using hal::bench::Mix;
using hal::bench::PeakRssMb;
using hal::bench::RatioReporter;
using hal::bench::RowsSetting;

const char* const kNameKey = "upper(last)+upper(first)+upper(mi)";
const char* const kCompanyKey = "upper(company)+upper(last)+upper(first)";
const char* const kAcctKey = "upper(acct)";
const char* const kBoston = "UPPER(BCITY)=\"BOSTON\"";

struct BenchData {
  size_t rows;
  std::string dir;
  std::string table;                  // NAME.DBF with every row
  std::vector<std::string> prefixes;  // last names of existing rows, upper case
  bool keep = false;                  // the directory belongs to another run

  explicit BenchData(size_t n) : rows(n) {
    char tmpl[] = "/tmp/table_engine_bench.XXXXXX";
    dir = ::mkdtemp(tmpl);
    table = dir + "/NAME.DBF";
    hal::DbfTable::Options o;
    o.sync = hal::DbfTable::SyncMode::kDeferred;
    hal::DbfTable::Create(table, hal::ContactTableStructure(), o);
    auto t = hal::DbfTable::Open(table, o);
    std::string batch;
    for (size_t i = 0; i < rows; ++i) {
      batch += hal::bench::FullContactRecord(i);  // every field filled, one in ten marked
      if (batch.size() > (size_t{4} << 20)) {
        t->AppendRecords(batch);
        batch.clear();
      }
    }
    if (!batch.empty()) t->AppendRecords(batch);
    t->Close();
    for (int k = 0; k < 10000; ++k) {
      std::string last = MakeContactRow(Mix(static_cast<uint64_t>(k) + 7) % rows).last;
      prefixes.push_back(hal::AsciiUpper(last));
    }
  }
  // The data another run made in `existing`, left in place.
  explicit BenchData(const std::string& existing) : rows(0), dir(existing), table(existing + "/NAME.DBF"), keep(true) {}
  ~BenchData() {
    if (keep) return;
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
  }
  BenchData(const BenchData&) = delete;
  BenchData& operator=(const BenchData&) = delete;

  // The table as the program opens it: shared. PACK takes it exclusively,
  // as the program's packing does.
  static hal::WorkArea::UseOptions Options(bool exclusive = false) {
    hal::WorkArea::UseOptions o;
    o.exclusive = exclusive;
    o.index_options.sync = false;  // SQLite runs with synchronous=OFF too
    return o;
  }
  std::string Path(const char* name) const { return dir + "/" + name; }
  // Opens the table in area 1 of `rt` with its three indexes (built once).
  hal::WorkArea& Open(hal::Runtime& rt, const std::string& table_path) {
    hal::WorkArea& a = rt.work_areas().current();
    a.Use(table_path, Options());
    if (::access(Path("LNAME.ntx").c_str(), F_OK) != 0) BuildIndexes(a);
    a.indexes().SetIndex({Path("LNAME"), Path("COMPANY"), Path("ACCT")});
    return a;
  }
  void BuildIndexes(hal::WorkArea& a) const {
    a.indexes().IndexOn(kNameKey, Path("LNAME"));
    a.indexes().IndexOn(kCompanyKey, Path("COMPANY"));
    a.indexes().IndexOn(kAcctKey, Path("ACCT"));
  }
};

void CopyFile(const std::string& from, const std::string& to) {
  std::string cmd = "cp '" + from + "' '" + to + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "copy failed: %s\n", cmd.c_str());
}

// --- the engine ----------------------------------------------------------------

void EngineBuildIndexes(benchmark::State& state, BenchData* data) {
  hal::Runtime rt;
  hal::WorkArea& a = rt.work_areas().current();
  a.Use(data->table, BenchData::Options());
  for (auto _ : state) data->BuildIndexes(a);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
  state.counters["peak_rss_mb"] = static_cast<double>(PeakRssMb());
}

// The start-up's build of the four contact indexes as the program runs it:
// NAME.DBF opened shared, LNAME, COMPANY and ACCT from one pass over it,
// then ST on a small STATE.DBF. (SQLite's peer builds the same three keys.)
std::vector<hal::IndexSet::IndexRequest> StartupBuilds(const BenchData& data) {
  return {{data.Path("S_LNAME"), kNameKey}, {data.Path("S_COMPANY"), kCompanyKey}, {data.Path("S_ACCT"), kAcctKey}};
}

void RunStartupBuild(const BenchData& data, hal::Runtime& rt) {
  hal::WorkArea::UseOptions shared;
  shared.index_options.sync = false;  // SQLite runs with synchronous=OFF too
  hal::WorkArea& name = rt.work_areas().area(1);
  name.Use(data.table, shared);
  name.indexes().BuildIndexes(StartupBuilds(data), nullptr);
  hal::WorkArea& state = rt.work_areas().area(2);
  state.Use(data.Path("STATE.DBF"), shared);
  state.indexes().BuildIndexes({{data.Path("S_ST"), "upper(state)"}}, nullptr);
  name.Close();
  state.Close();
}

void MakeStateTable(const BenchData& data) {
  const std::string path = data.Path("STATE.DBF");
  if (::access(path.c_str(), F_OK) == 0) return;
  hal::DbfTable::Create(path, {{"STATE", 'C', 2, 0, 0}, {"NAME", 'C', 20, 0, 0}}, {});
  auto t = hal::DbfTable::Open(path, {});
  const hal::DbfField f_state = t->fields()[0], f_name = t->fields()[1];
  for (int i = 0; i < 60; ++i) {
    std::string rec = t->BlankRecord();
    hal::bench::PutField(&rec, f_state, std::string{static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)});
    hal::bench::PutField(&rec, f_name, "State " + std::to_string(i));
    t->AppendRecord(rec);
  }
  t->Close();
}

// Resident memory of this process now, in megabytes.
long ResidentMb() {
  long resident_pages = 0, size_pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &size_pages, &resident_pages) != 2) resident_pages = 0;
    std::fclose(f);
  }
  return resident_pages * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// The peak memory of the start-up build alone, in a process of its own
// started for it (this one holds the rows and SQLite's cache): the child
// prints its peak, its resident memory after the build and before it, in
// megabytes.
int StartupBuildChild(const char* dir) {
  const BenchData data{std::string(dir)};
  const long before = ResidentMb();
  {
    hal::Runtime rt;
    RunStartupBuild(data, rt);
  }
  std::printf("%ld %ld %ld\n", PeakRssMb(), ResidentMb(), before);
  return 0;
}

void EngineStartupBuild(benchmark::State& state, BenchData* data) {
  MakeStateTable(*data);
  for (auto _ : state) {
    hal::Runtime rt;
    RunStartupBuild(*data, rt);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return;
  const std::string cmd = std::string("'") + self + "' --startup-build-child='" + data->dir + "'";
  long peak = -1, after = -1, before = -1;
  if (FILE* child = ::popen(cmd.c_str(), "r")) {
    if (std::fscanf(child, "%ld %ld %ld", &peak, &after, &before) != 3) peak = after = before = -1;
    ::pclose(child);
  }
  state.counters["build_peak_rss_mb"] = static_cast<double>(peak);
  state.counters["rss_after_mb"] = static_cast<double>(after);
  state.counters["rss_before_mb"] = static_cast<double>(before);
}

void EngineReindex(benchmark::State& state, BenchData* data) {
  hal::Runtime rt;
  hal::WorkArea& a = data->Open(rt, data->table);
  for (auto _ : state) a.indexes().Reindex();  // the three in one pass over the table
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
}

void EngineSeek(benchmark::State& state, BenchData* data) {
  hal::Runtime rt;
  hal::WorkArea& a = data->Open(rt, data->table);
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += a.cursor().Seek(hal::Value::Chars(data->prefixes[i++ % data->prefixes.size()]));
    benchmark::DoNotOptimize(a.recno());
  }
  if (found != i) state.SkipWithError("a seek failed");
}

void EngineSkip(benchmark::State& state, BenchData* data) {
  hal::Runtime rt;
  hal::WorkArea& a = data->Open(rt, data->table);
  for (auto _ : state) {
    uint64_t n = 0;
    for (a.GoTop(); !a.eof(); a.Skip(1)) ++n;
    if (n != data->rows) state.SkipWithError("skip missed records");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
}

void EngineLocate(benchmark::State& state, BenchData* data) {
  hal::Runtime rt;
  hal::WorkArea& a = data->Open(rt, data->table);
  a.indexes().SetOrder(0);
  for (auto _ : state) {
    uint64_t n = 0;
    for (bool f = a.cursor().Locate(kBoston); f; f = a.cursor().Continue()) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
}

void EngineCount(benchmark::State& state, BenchData* data) {
  hal::Runtime rt;
  hal::WorkArea& a = data->Open(rt, data->table);
  a.indexes().SetOrder(0);
  for (auto _ : state) benchmark::DoNotOptimize(a.cursor().Count(kBoston));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
  state.counters["peak_rss_mb"] = static_cast<double>(PeakRssMb());
}

void EnginePack(benchmark::State& state, BenchData* data) {
  const std::string copy = data->Path("PACKME.DBF");
  {
    hal::Runtime rt;
    data->Open(rt, data->table);  // the indexes copied below, whichever benchmark ran first
  }
  for (auto _ : state) {
    state.PauseTiming();
    CopyFile(data->table, copy);
    CopyFile(data->Path("NAME.DBT"), data->Path("PACKME.DBT"));
    for (const char* ix : {"LNAME", "COMPANY", "ACCT"}) {
      CopyFile(data->Path(ix) + ".ntx", data->Path("P_") + ix + ".ntx");
    }
    {
      hal::Runtime rt;
      hal::WorkArea& a = rt.work_areas().current();
      a.Use(copy, BenchData::Options(/*exclusive=*/true));
      a.indexes().SetIndex({data->Path("P_LNAME"), data->Path("P_COMPANY"), data->Path("P_ACCT")});
      state.ResumeTiming();
      a.table_commands().Pack();  // rewrites the table and rebuilds the three indexes
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
}

#ifdef HALDOR_HAVE_SQLITE

const char* const kSqlName = "upper(last)||upper(first)||upper(mi)";

class Sqlite {
 public:
  explicit Sqlite(const std::string& path, bool fresh) {
    if (fresh) ::unlink(path.c_str());
    sqlite3_open(path.c_str(), &db_);
    Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-16384;");
  }
  ~Sqlite() { sqlite3_close(db_); }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  void Exec(const std::string& sql) { hal::bench::SqliteExec(db_, sql); }
  sqlite3_stmt* Prepare(const std::string& sql) { return hal::bench::SqlitePrepare(db_, sql); }
  // The same rows with the same columns and bytes: one TEXT column per
  // field holding the field as the table holds it (blank-padded), and the
  // deletion mark, so the expression keys are the same bytes.
  void Load(size_t rows) {
    std::string names = "del";
    std::string columns = "del TEXT";
    std::string marks = "?1, ?2";
    int k = 2;
    for (const hal::ContactField& f : hal::ContactFields()) {
      names += std::string(", ") + f.name;
      columns += std::string(", ") + f.name + " TEXT";
      marks += ", ?" + std::to_string(++k);
    }
    Exec("CREATE TABLE t(" + columns + "); BEGIN;");
    sqlite3_stmt* ins = Prepare("INSERT INTO t(rowid, " + names + ") VALUES(" + marks + ")");
    for (size_t i = 0; i < rows; ++i) {
      const std::string record = hal::bench::FullContactRecord(i);
      const std::vector<std::string> fields = hal::bench::FullContactFields(i);
      sqlite3_bind_int64(ins, 1, static_cast<sqlite3_int64>(i + 1));
      sqlite3_bind_text(ins, 2, record.data(), 1, SQLITE_TRANSIENT);
      for (size_t c = 0; c < fields.size(); ++c) {
        sqlite3_bind_text(ins, static_cast<int>(c) + 3, fields[c].data(), static_cast<int>(fields[c].size()),
                          SQLITE_TRANSIENT);
      }
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Exec("COMMIT;");
  }
  void CreateIndexes() {
    Exec(std::string("CREATE INDEX lname ON t(") + kSqlName + ");");
    Exec("CREATE INDEX company ON t(upper(company)||upper(last)||upper(first));");
    Exec("CREATE INDEX acct ON t(upper(acct));");
  }

 private:
  sqlite3* db_ = nullptr;
};

// One loaded database per run, copied for the benchmarks that change it.
std::string SqliteBase(BenchData* data) {
  std::string path = data->Path("base.db");
  if (::access(path.c_str(), F_OK) != 0) {
    Sqlite db(path, true);
    db.Load(data->rows);
  }
  return path;
}

std::string SqliteIndexed(BenchData* data) {
  std::string path = data->Path("indexed.db");
  if (::access(path.c_str(), F_OK) != 0) {
    CopyFile(SqliteBase(data), path);
    Sqlite db(path, false);
    db.CreateIndexes();
  }
  return path;
}

void SqliteBuildIndexes(benchmark::State& state, BenchData* data) {
  Sqlite db(SqliteBase(data), false);
  for (auto _ : state) {
    db.CreateIndexes();
    state.PauseTiming();
    db.Exec("DROP INDEX lname; DROP INDEX company; DROP INDEX acct;");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
}

void SqliteSeek(benchmark::State& state, BenchData* data) {
  Sqlite db(SqliteIndexed(data), false);
  sqlite3_stmt* st =
      db.Prepare(std::string("SELECT * FROM t WHERE ") + kSqlName + " >= ?1 ORDER BY " + kSqlName + " LIMIT 1");
  size_t i = 0;
  for (auto _ : state) {
    const std::string& k = data->prefixes[i++ % data->prefixes.size()];
    sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

void SqliteSkip(benchmark::State& state, BenchData* data) {
  Sqlite db(SqliteIndexed(data), false);
  // Whole rows in name order, as SKIP reads whole records.
  sqlite3_stmt* st = db.Prepare(std::string("SELECT rowid, * FROM t INDEXED BY lname ORDER BY ") + kSqlName);
  for (auto _ : state) {
    uint64_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(st, 9));  // LAST
      ++n;
    }
    sqlite3_reset(st);
    if (n != data->rows) state.SkipWithError("scan missed rows");
  }
  sqlite3_finalize(st);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
}

// LOCATE/CONTINUE fetches each matching row; COUNT only counts them.
void SqliteScan(benchmark::State& state, BenchData* data, bool rows) {
  Sqlite db(SqliteIndexed(data), false);
  const char* where = " FROM t WHERE substr(upper(bcity), 1, 6) = 'BOSTON'";
  sqlite3_stmt* st = db.Prepare(std::string(rows ? "SELECT rowid, *" : "SELECT count(*)") + where);
  for (auto _ : state) {
    uint64_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) n += static_cast<uint64_t>(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    benchmark::DoNotOptimize(n);
  }
  sqlite3_finalize(st);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
}

void SqlitePack(benchmark::State& state, BenchData* data) {
  const std::string copy = data->Path("packme.db");
  for (auto _ : state) {
    state.PauseTiming();
    CopyFile(SqliteIndexed(data), copy);
    {
      Sqlite db(copy, false);
      state.ResumeTiming();
      db.Exec("DELETE FROM t WHERE del = '*'; VACUUM;");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * data->rows));
}

#endif  // HALDOR_HAVE_SQLITE

}  // namespace

int main(int argc, char** argv) {
  const char* kChild = "--startup-build-child=";
  if (argc == 2 && std::strncmp(argv[1], kChild, std::strlen(kChild)) == 0) {
    return StartupBuildChild(argv[1] + std::strlen(kChild));
  }
  const size_t rows = RowsSetting(&argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf("Rows: %zu\n", rows);
  BenchData data(rows);
  const auto ms = benchmark::kMillisecond;
  const auto us = benchmark::kMicrosecond;
  benchmark::RegisterBenchmark("engine/build_three_indexes", EngineBuildIndexes, &data)->Unit(ms)->Iterations(2);
  benchmark::RegisterBenchmark("engine/startup_build_four", EngineStartupBuild, &data)->Unit(ms)->Iterations(2);
  benchmark::RegisterBenchmark("engine/reindex_three", EngineReindex, &data)->Unit(ms)->Iterations(2);
  benchmark::RegisterBenchmark("engine/seek_last_name", EngineSeek, &data)->Unit(us);
  benchmark::RegisterBenchmark("engine/skip_name_order", EngineSkip, &data)->Unit(ms)->Iterations(2);
  benchmark::RegisterBenchmark("engine/locate_continue_boston", EngineLocate, &data)->Unit(ms)->Iterations(3);
  benchmark::RegisterBenchmark("engine/count_boston", EngineCount, &data)->Unit(ms)->Iterations(3);
  benchmark::RegisterBenchmark("engine/pack_10pct", EnginePack, &data)->Unit(ms)->Iterations(2);
#ifdef HALDOR_HAVE_SQLITE
  benchmark::RegisterBenchmark("sqlite/create_three_indexes", SqliteBuildIndexes, &data)->Unit(ms)->Iterations(2);
  benchmark::RegisterBenchmark("sqlite/seek_last_name", SqliteSeek, &data)->Unit(us);
  benchmark::RegisterBenchmark("sqlite/scan_name_order", SqliteSkip, &data)->Unit(ms)->Iterations(2);
  benchmark::RegisterBenchmark("sqlite/select_boston_rows", SqliteScan, &data, true)->Unit(ms)->Iterations(3);
  benchmark::RegisterBenchmark("sqlite/count_boston", SqliteScan, &data, false)->Unit(ms)->Iterations(3);
  benchmark::RegisterBenchmark("sqlite/delete_10pct_vacuum", SqlitePack, &data)->Unit(ms)->Iterations(2);
#endif
  RatioReporter reporter({
      {"engine/build_three_indexes", "sqlite/create_three_indexes"},
      {"engine/startup_build_four", "sqlite/create_three_indexes"},
      {"engine/reindex_three", "sqlite/create_three_indexes"},
      {"engine/seek_last_name", "sqlite/seek_last_name"},
      {"engine/skip_name_order", "sqlite/scan_name_order"},
      {"engine/locate_continue_boston", "sqlite/select_boston_rows"},
      {"engine/count_boston", "sqlite/count_boston"},
      {"engine/pack_10pct", "sqlite/delete_10pct_vacuum"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
