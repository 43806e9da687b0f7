// Search with criteria as users run it, against SQLite on the same
// contacts: the contact table opened shared with its three indexes, as the
// program opens it, the Search dialog driven with keys on a headless screen
// - Field Contents Match, LAST, "$  contains", "ZZZQ", which no contact
// holds - through the whole scan to "No match found..."; SQLite runs the
// same condition as a full scan of a table holding the same columns and
// bytes. The ratio (our time / SQLite's) is printed at the end.
//
// N: --rows=N on the command line or HALDOR_BENCH_ROWS in the environment
// (default 20000, so a plain run is quick); the figure that matters is at
// --rows=1000000.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/contact_tables.h"
#include "find/record_search.h"
#include "find/search_memory.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_areas.h"

#ifdef HALDOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

#include "bench/bench_support.h"
#include "bench/contact_rows.h"
#include "ui/helpers/toolkit_color.h"

namespace {

using hal::bench::RatioReporter;
using hal::bench::RowsSetting;

constexpr const char* kNoSuchText = "ZZZQ";

// A data directory made by the installation, its NAME.DBF filled with N
// contacts; the benchmark runs in it, as the program does.
struct BenchData {
  size_t rows;
  std::string dir;

  explicit BenchData(size_t n)
      : rows(n), dir(hal::bench::MakeContactDataDirectory("/tmp/record_search_bench.XXXXXX", n)) {}
  ~BenchData() { hal::bench::RemoveDirectory(dir); }
  BenchData(const BenchData&) = delete;
  BenchData& operator=(const BenchData&) = delete;
};

// The program's tables open (shared) on a headless screen; each Run() is one
// search that finds nothing, its message answered with Esc.
class SearchRun {
 public:
  SearchRun() {
    auto backend = std::make_unique<hal::HeadlessBackend>(rt_);
    backend_ = backend.get();
    rt_.console().set_backend(std::move(backend));
    rt_.memvars().Assign(hal::ui::kExplodingWindows, hal::Value::Logical(false));
    backend_->set_starvation_handler([this] {
      ++messages_;
      backend_->QueueKey(hal::key::kEsc);
      return true;
    });
    hal::OpenContactTables(rt_);
    last_field_ = rt_.work_areas().current().record().FieldIndex("LAST") + 1;
  }
  // Returns whether the search ran to its end and found nothing (one
  // message, "No match found...", answered).
  bool Run() {
    messages_ = 0;
    hal::WorkArea& area = rt_.work_areas().current();
    area.GoTop();
    rt_.memvars().Assign("LF_CONT_", hal::Value::Logical(false));
    Pick(1);            // Field Contents Match
    Pick(last_field_);  // LAST
    Pick(7);            // $  contains
    for (const char* c = kNoSuchText; *c != '\0'; ++c) backend_->QueueKey(static_cast<unsigned char>(*c));
    backend_->QueueKey(hal::key::kEnter);
    hal::SearchForRecord(rt_, memory_);
    const hal::Value* found = rt_.memvars().Find("LF_CONT_");
    const hal::Value* field = rt_.memvars().Find("LK_FLD_");
    return messages_ == 1 && backend_->pending() == 0 && memory_.Last(area) != nullptr && field != nullptr &&
           field->is_text() && field->text() == "LAST" && found != nullptr && found->is_logical() && !found->logical();
  }

 private:
  void Pick(int n) {
    for (int i = 1; i < n; ++i) backend_->QueueKey(hal::key::kDown);
    backend_->QueueKey(hal::key::kEnter);
  }

  hal::Runtime rt_;
  hal::HeadlessBackend* backend_ = nullptr;
  hal::SearchMemory memory_;
  int last_field_ = 0;
  int messages_ = 0;
};

void EngineSearchNoMatch(benchmark::State& state, BenchData* data) {
  SearchRun run;
  for (auto _ : state) {
    if (!run.Run()) state.SkipWithError("the search found something or did not run");
  }
  state.counters["rows"] = static_cast<double>(data->rows);
}

#ifdef HALDOR_HAVE_SQLITE

// The same contacts in SQLite: one TEXT column per field holding the bytes
// the table holds (the deletion mark too), rowid = record number.
class Sqlite {
 public:
  explicit Sqlite(BenchData* data) {
    const std::string path = data->dir + "/search.db";
    const bool fresh = ::access(path.c_str(), F_OK) != 0;
    sqlite3_open(path.c_str(), &db_);
    Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-16384;");
    if (fresh) Load(data->rows);
    search_ = Prepare(std::string("SELECT rowid FROM t WHERE instr(upper(last), '") + kNoSuchText + "') > 0 LIMIT 1");
  }
  ~Sqlite() {
    sqlite3_finalize(search_);
    sqlite3_close(db_);
  }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  // The full scan: whether it found a row.
  bool Search() {
    const bool row = sqlite3_step(search_) == SQLITE_ROW;
    sqlite3_reset(search_);
    return row;
  }

 private:
  void Load(size_t rows) { hal::bench::SqliteLoadFullContacts(db_, rows); }
  void Exec(const std::string& sql) { hal::bench::SqliteExec(db_, sql); }
  sqlite3_stmt* Prepare(const std::string& sql) { return hal::bench::SqlitePrepare(db_, sql); }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* search_ = nullptr;
};

void SqliteSearchNoMatch(benchmark::State& state, BenchData* data) {
  Sqlite db(data);
  for (auto _ : state) {
    if (db.Search()) state.SkipWithError("SQLite found something");
  }
}

#endif  // HALDOR_HAVE_SQLITE

}  // namespace

int main(int argc, char** argv) {
  const size_t rows = RowsSetting(&argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf("Rows: %zu\n", rows);
  BenchData data(rows);
  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("engine/search_no_match_shared", EngineSearchNoMatch, &data)->Unit(ms);
#ifdef HALDOR_HAVE_SQLITE
  benchmark::RegisterBenchmark("sqlite/search_no_match_full_scan", SqliteSearchNoMatch, &data)->Unit(ms);
#endif
  RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"engine/search_no_match_shared", "sqlite/search_no_match_full_scan"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
