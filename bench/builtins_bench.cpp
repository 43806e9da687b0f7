// Cost of the built-ins an index build or a printed list calls once per
// record (UPPER of a name, STR of a number, TRANSFORM with an amount
// picture), against SQLite's upper() and printf() over the same rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/lang/value.h"
#include "runtime/runtime.h"

#ifdef HALDOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

#include "bench/bench_support.h"

namespace {

// Fixed at compile time, so the native and SQLite loops handle the same number of rows.
constexpr int kRows = 100000;

std::vector<std::string> Names() {
  std::vector<std::string> names;
  names.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    // 7919 shares no factor with 100000, so the numbers are all different but not in order. The
    // largest product, 99999 * 7919, is about 792 million and still fits an int.
    std::string name = "smith" + std::to_string(i * 7919 % 100000);
    // Pads with blanks to a fixed width: i = 13 gives 102947 % 100000 = 2947, hence "smith2947"
    // and six blanks.
    name.resize(15, ' ');
    names.push_back(name);
  }
  return names;
}

void BM_UpperAndStr(benchmark::State& state) {
  hal::Runtime rt;
  // The functions are looked up once, outside the timed loop, so the figures cover the calls and
  // not the search by name.
  const hal::NativeFunction& upper = rt.functions().Find("UPPER")->fn;
  const hal::NativeFunction& str = rt.functions().Find("STR")->fn;
  std::vector<std::string> names = Names();
  std::vector<hal::Value> args(1);
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < kRows; ++i) {
      args[0] = hal::Value::Chars(names[i]);
      total += upper(rt, args).text().size();
      args[0] = hal::Value::Number(i, 10, 0);
      total += str(rt, args).text().size();
    }
    // Using the summed lengths keeps the compiler from dropping the work as unused.
    benchmark::DoNotOptimize(total);
  }
  // An item is one row, so the rate counts an UPPER and a STR call together.
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_UpperAndStr)->Unit(benchmark::kMillisecond);

void BM_TransformAmount(benchmark::State& state) {
  hal::Runtime rt;
  const hal::NativeFunction& transform = rt.functions().Find("TRANSFORM")->fn;
  std::vector<hal::Value> args(2);
  args[1] = hal::Value::Chars("999,999,999,999.99");
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < kRows; ++i) {
      // The largest amount is 99999 * 12.34 = 1233987.66, ten characters, which fits the width of
      // 12.
      args[0] = hal::Value::Number(i * 12.34, 12, 2);
      total += transform(rt, args).text().size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TransformAmount)->Unit(benchmark::kMillisecond);

#ifdef HALDOR_HAVE_SQLITE
// The same per-row work done by SQLite's built-in functions over an
// in-memory table of the same names and numbers.
void BM_SqliteUpperAndPrintf(benchmark::State& state) {
  // The table is built before the timed loop, so loading it does not count.
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE t(name TEXT, n INTEGER)", nullptr, nullptr, nullptr);
  // A single transaction around the inserts spares a commit for each row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?)", -1, &insert, nullptr);
  std::vector<std::string> names = Names();
  for (int i = 0; i < kRows; ++i) {
    // SQLITE_STATIC makes SQLite use the string without copying it, so `names` must stay unchanged
    // until the insert statement is finished.
    sqlite3_bind_text(insert, 1, names[i].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, i);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* query = nullptr;
  // The %10d matches the width of 10 given to the numbers in BM_UpperAndStr, so both sides format
  // to the same length.
  sqlite3_prepare_v2(db, "SELECT upper(name), printf('%10d', n) FROM t", -1, &query, nullptr);
  for (auto _ : state) {
    size_t total = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
      total += static_cast<size_t>(sqlite3_column_bytes(query, 0) + sqlite3_column_bytes(query, 1));
    }
    // Rewinds the statement so that the next iteration reads the table from its first row again.
    sqlite3_reset(query);
    benchmark::DoNotOptimize(total);
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqliteUpperAndPrintf)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // BM_TransformAmount has no partner here, so it appears in the report without a ratio. In a
  // build without SQLite the peer has no time and the reporter leaves the ratio line out.
  hal::bench::RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_UpperAndStr", "BM_SqliteUpperAndPrintf"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
