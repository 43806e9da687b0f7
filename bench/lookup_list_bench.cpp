// The lookup list against SQLite on the same contacts: opening the list
// (its range ends, the count of its first page, the first ten lines) and
// one incremental search (the prefix sought, ten lines drawn from there),
// over N synthetic contacts in name order, the contact table opened shared
// with its three indexes as the program opens it. SQLite does the same reads: the
// first eleven keys in order, the last key, and the ten keys from the first
// one at or after the prefix, through an expression index on the same key.
// Ratios (our time / SQLite's) are printed at the end.
//
// N: --rows=N on the command line or HALDOR_BENCH_ROWS in the environment
// (default 20000, so a plain run is quick); the figures that matter are at
// --rows=1000000. The list must open and search in about the same time at
// any N: it reads only the records it shows.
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

#include "app/contact_tables.h"
#include "find/lookup_list_dialog.h"
#include "runtime/core/ascii_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

#ifdef HALDOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

#include "bench/bench_support.h"
#include "bench/contact_rows.h"
#include "ui/helpers/toolkit_color.h"

namespace {

using hal::bench::MakeContactRow;
using hal::bench::Mix;
using hal::bench::RatioReporter;
using hal::bench::RowsSetting;

const char* const kNameKey = "upper(last)+upper(first)+upper(mi)";

// A data directory made by the installation, its NAME.DBF filled with N
// contacts and its indexes built at start-up as the program builds them;
// the benchmark runs in it, as the program does.
struct BenchData {
  size_t rows;
  std::string dir;
  std::vector<std::string> prefixes;  // three-letter beginnings of existing last names

  explicit BenchData(size_t n)
      : rows(n), dir(hal::bench::MakeContactDataDirectory("/tmp/lookup_list_bench.XXXXXX", n)) {
    for (int k = 0; k < 1000; ++k) {
      prefixes.push_back(hal::AsciiUpper(MakeContactRow(Mix(static_cast<uint64_t>(k) + 11) % rows).last.substr(0, 3)));
    }
  }
  ~BenchData() { hal::bench::RemoveDirectory(dir); }
  BenchData(const BenchData&) = delete;
  BenchData& operator=(const BenchData&) = delete;

  std::string Path(const char* name) const { return dir + "/" + name; }
};

// A run time with the contact tables open as the program opens them
// (shared, in last-name order) on a headless screen, the pop-up colour set
// and windows opening without animation.
class ListRun {
 public:
  explicit ListRun(BenchData*) {
    auto backend = std::make_unique<hal::HeadlessBackend>(rt_);
    backend_ = backend.get();
    rt_.console().set_backend(std::move(backend));
    rt_.memvars().Assign(hal::ui::kPopupColor, hal::Value::Chars("W+/R,N/W"));
    rt_.memvars().Assign(hal::ui::kExplodingWindows, hal::Value::Logical(false));
    hal::OpenContactTables(rt_);
    area_ = &rt_.work_areas().current();
    options_.expression = kNameKey;
    options_.title = "Lookup Table of Key";
  }
  // Opens the list on the current record, types `search` (nothing: no
  // search) and leaves with Esc. Without a search the list leaves the
  // pointer where it found it, so each open shows the same first page.
  void Run(const std::string& search) {
    if (!search.empty()) area_->GoTop();
    for (char c : search) backend_->QueueKey(static_cast<unsigned char>(c));
    if (!search.empty()) backend_->QueueKey(hal::key::kEnter);
    backend_->QueueKey(hal::key::kEsc);
    hal::RunLookupList(rt_, options_);
  }
  hal::WorkArea& area() { return *area_; }

 private:
  hal::Runtime rt_;
  hal::HeadlessBackend* backend_ = nullptr;
  hal::WorkArea* area_ = nullptr;
  hal::LookupListOptions options_;
};

void EngineOpenList(benchmark::State& state, BenchData* data) {
  ListRun run(data);
  run.area().GoTop();
  for (auto _ : state) run.Run("");
  state.counters["rows"] = static_cast<double>(data->rows);
}

void EngineOpenListAndSearch(benchmark::State& state, BenchData* data) {
  ListRun run(data);
  size_t k = 0;
  for (auto _ : state) run.Run(data->prefixes[k++ % data->prefixes.size()]);
  // The last search must have landed on a key that begins with its prefix.
  const std::string& prefix = data->prefixes[(k - 1) % data->prefixes.size()];
  if (hal::AsciiUpper(run.area().GetField("LAST").text()).rfind(prefix, 0) != 0) state.SkipWithError("search missed");
  state.counters["rows"] = static_cast<double>(data->rows);
}

#ifdef HALDOR_HAVE_SQLITE

const char* const kSqlName = "upper(last)||upper(first)||upper(mi)";

class Sqlite {
 public:
  explicit Sqlite(BenchData* data) {
    const std::string path = data->Path("lookup.db");
    const bool fresh = ::access(path.c_str(), F_OK) != 0;
    sqlite3_open(path.c_str(), &db_);
    Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-16384;");
    if (fresh) Load(data->rows);
    first_page_ = Prepare(std::string("SELECT ") + kSqlName + " FROM t ORDER BY " + kSqlName + " LIMIT 11");
    last_ = Prepare(std::string("SELECT ") + kSqlName + " FROM t ORDER BY " + kSqlName + " DESC LIMIT 1");
    from_ = Prepare(std::string("SELECT ") + kSqlName + " FROM t WHERE " + kSqlName + " >= ?1 ORDER BY " + kSqlName +
                    " LIMIT 10");
  }
  ~Sqlite() {
    sqlite3_finalize(first_page_);
    sqlite3_finalize(last_);
    sqlite3_finalize(from_);
    sqlite3_close(db_);
  }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  // What opening the list reads: the first eleven keys and the last one.
  size_t OpenList() { return Drain(first_page_) + Drain(last_); }
  // And one search: ten keys from the prefix on.
  size_t Search(const std::string& prefix) {
    sqlite3_bind_text(from_, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_TRANSIENT);
    return Drain(from_);
  }

 private:
  void Exec(const std::string& sql) { hal::bench::SqliteExec(db_, sql); }
  sqlite3_stmt* Prepare(const std::string& sql) { return hal::bench::SqlitePrepare(db_, sql); }
  // The same contacts: one TEXT column per field holding the bytes the
  // table holds (the deletion mark too), and the same key as an
  // expression index.
  void Load(size_t rows) {
    hal::bench::SqliteLoadFullContacts(db_, rows);
    Exec(std::string("CREATE INDEX lname ON t(") + kSqlName + ");");
  }
  size_t Drain(sqlite3_stmt* st) {
    size_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
      ++n;
    }
    sqlite3_reset(st);
    return n;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* first_page_ = nullptr;
  sqlite3_stmt* last_ = nullptr;
  sqlite3_stmt* from_ = nullptr;
};

void SqliteOpenList(benchmark::State& state, BenchData* data) {
  Sqlite db(data);
  for (auto _ : state) benchmark::DoNotOptimize(db.OpenList());
}

void SqliteOpenListAndSearch(benchmark::State& state, BenchData* data) {
  Sqlite db(data);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(db.OpenList());
    benchmark::DoNotOptimize(db.Search(data->prefixes[k++ % data->prefixes.size()]));
  }
}

#endif  // HALDOR_HAVE_SQLITE

}  // namespace

int main(int argc, char** argv) {
  const size_t rows = RowsSetting(&argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf("Rows: %zu\n", rows);
  BenchData data(rows);
  const auto us = benchmark::kMicrosecond;
  benchmark::RegisterBenchmark("engine/open_list", EngineOpenList, &data)->Unit(us);
  benchmark::RegisterBenchmark("engine/open_list_and_search", EngineOpenListAndSearch, &data)->Unit(us);
#ifdef HALDOR_HAVE_SQLITE
  benchmark::RegisterBenchmark("sqlite/open_list", SqliteOpenList, &data)->Unit(us);
  benchmark::RegisterBenchmark("sqlite/open_list_and_search", SqliteOpenListAndSearch, &data)->Unit(us);
#endif
  RatioReporter reporter({
      {"engine/open_list", "sqlite/open_list"},
      {"engine/open_list_and_search", "sqlite/open_list_and_search"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
