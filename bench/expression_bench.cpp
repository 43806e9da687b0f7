// Evaluations per second of a compiled filter over in-memory records,
// against SQLite counting the same rows with the same condition in the same
// run. Prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef HALDOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

#include "bench/bench_support.h"
#include "runtime/core/ascii_text.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
// The in-memory field source shared with the tests; benchmarks link only the
// program's libraries, so its one source file is compiled in here.
#include "tests/support/fake_fields.cpp"

namespace {

using hal::Value;

constexpr int kRecords = 100000;
constexpr const char* kFilter = "(UPPER(BCITY)=\"BOSTON\").AND.!DELETED()";

// Record i: a city out of a small rotation, every seventh record deleted.
const char* CityOf(int i) {
  static const char* const kCities[] = {"Boston", "Salem", "boston", "Springfield", "BOSTON", "Worcester"};
  // Three of the six spellings are Boston in differing case, so the filter and the SQL query must
  // both fold case to count them all.
  return kCities[i % 6];
}
bool DeletedOf(int i) { return i % 7 == 0; }

// Works out the right count from the same two rules that fill the records, so both benchmarks can
// check their result. Matches are the even i that are not multiples of 7: of 100,000 records,
// 50,000 are even and 7,143 of those are multiples of 14, which leaves 42,857.
int ExpectedMatches() {
  int n = 0;
  for (int i = 0; i < kRecords; ++i) {
    int c = i % 6;
    if ((c == 0 || c == 2 || c == 4) && !DeletedOf(i)) ++n;
  }
  return n;
}

// The run time is given the address of fields, and the DELETED function captures this, so an
// object must stay where it was built.
struct Records {
  Records() {
    area = fields.AddArea("NAME", {{"BCITY", 'C', 20}, {"LNAME", 'C', 15}});
    for (int i = 0; i < kRecords; ++i) {
      fields.AddRecord(area, {Value::Chars(CityOf(i)), Value::Chars("Name" + std::to_string(i))});
      // Record numbers start at 1 while i starts at 0: i = 0 marks record 1 deleted, i = 7 marks
      // record 8.
      fields.SetDeleted(area, i + 1, DeletedOf(i));
    }
    rt.set_field_access(&fields);
    // An UPPER the run time already has is kept and measured; this one only fills the gap.
    if (rt.functions().Find("UPPER") == nullptr) {
      rt.functions().Register(hal::FunctionInfo{"UPPER",
                                                [](hal::Runtime&, std::span<Value> a) {
                                                  Value v = Value::Chars(a[0].text());
                                                  for (char& c : v.mutable_text()) c = hal::AsciiUpper(c);
                                                  return v;
                                                },
                                                hal::FunctionKind::kBuiltin, 1, 1});
    }
    // DELETED() reads this stand-in's marks, whatever the table engine offers.
    rt.functions().Register(hal::FunctionInfo{
        "DELETED", [this](hal::Runtime&, std::span<Value>) { return Value::Logical(fields.deleted()); },
        hal::FunctionKind::kBuiltin, 0, 0});
  }

  hal::Runtime rt;
  hal::testing::FakeFields fields;
  int area = 0;
};

void BM_CompiledFilter(benchmark::State& state) {
  // Built on the first call and kept, because the library may call this function several times
  // while it settles the iteration count.
  static Records* records = new Records();
  auto filter = hal::Expression::Compile(records->rt, kFilter);
  int matches = 0;
  for (auto _ : state) {
    // Reset on each pass, so the check after the loop sees the count of one full scan.
    matches = 0;
    for (int i = 1; i <= kRecords; ++i) {
      // The filter takes no record argument; it reads whichever record Go made current.
      records->fields.Go(records->area, i);
      matches += filter->EvaluateCondition(records->rt) ? 1 : 0;
    }
    benchmark::DoNotOptimize(matches);
  }
  if (matches != ExpectedMatches()) state.SkipWithError("wrong count");
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_CompiledFilter)->Unit(benchmark::kMillisecond);

#ifdef HALDOR_HAVE_SQLITE
void BM_SqliteFilter(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE t(bcity TEXT, lname TEXT, deleted INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?, ?)", -1, &insert, nullptr);
  for (int i = 0; i < kRecords; ++i) {
    std::string city = CityOf(i);
    std::string lname = "Name" + std::to_string(i);
    // SQLITE_TRANSIENT makes SQLite copy the text, since a binding outlasts sqlite3_reset but the
    // local string ends with this pass.
    sqlite3_bind_text(insert, 1, city.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, lname.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 3, DeletedOf(i) ? 1 : 0);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM t WHERE upper(bcity)='BOSTON' AND deleted=0", -1, &count, nullptr);
  int matches = 0;
  for (auto _ : state) {
    // A count(*) without GROUP BY yields exactly one row, so this single step does the whole scan.
    // The column must be read before the reset.
    sqlite3_step(count);
    matches = sqlite3_column_int(count, 0);
    sqlite3_reset(count);
    benchmark::DoNotOptimize(matches);
  }
  if (matches != ExpectedMatches()) state.SkipWithError("wrong count");
  // The statement goes first, as sqlite3_close refuses to close a connection with unfinalized
  // statements.
  sqlite3_finalize(count);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_SqliteFilter)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // These names must match the registered functions; without HALDOR_HAVE_SQLITE the second is not
  // registered.
  hal::bench::RatioReporter reporter(
      std::vector<std::pair<std::string, std::string>>{{"BM_CompiledFilter", "BM_SqliteFilter"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
