// What the benchmarks share: the row count setting, the peak memory of the
// run, deterministic pseudo-random numbers, and a console report that ends
// with each of our figures as a ratio to its peer's for the same work.
#ifndef HALDOR_BENCH_BENCH_SUPPORT_H_
#define HALDOR_BENCH_BENCH_SUPPORT_H_

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#ifdef HALDOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace hal::bench {

// A well-mixed 64-bit hash of `x`: the same input always gives the same row.
inline uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Peak resident memory of the process so far, in megabytes.
inline long PeakRssMb() {
  struct rusage u {};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// The number of rows: --rows=N on the command line (taken out of argv so
// that the benchmark library does not see it), else HALDOR_BENCH_ROWS, else
// `fallback`; at least 100.
inline size_t RowsSetting(int* argc, char** argv, size_t fallback = 20000) {
  size_t rows = fallback;
  if (const char* env = std::getenv("HALDOR_BENCH_ROWS")) rows = std::strtoull(env, nullptr, 10);
  int out = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--rows=", 7) == 0) {
      rows = std::strtoull(argv[i] + 7, nullptr, 10);
    } else {
      argv[out++] = argv[i];
    }
  }
  *argc = out;
  return rows < 100 ? 100 : rows;
}

// The console report, then for each pair (ours, peer's) of benchmark names
// the ratio of their real times (below 1 is faster), then the peak memory.
// A name also matches a benchmark registered under it with "/..." options.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

  // The peer's name in the report ("SQLite" unless set).
  void set_peer(std::string peer) { peer_ = std::move(peer); }

  // With --benchmark_repetitions=N each side's fastest repetition counts
  // (on a machine shared with other work the slower ones measure the other
  // work); --benchmark_enable_random_interleaving=true spreads them out.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.iterations <= 0 || r.run_type != Run::RT_Iteration) continue;
      const double t = r.GetAdjustedRealTime();
      auto [it, added] = seconds_.emplace(r.benchmark_name(), t);
      if (!added && t < it->second) it->second = t;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (our time / %s time; below 1 is faster):\n", peer_.c_str());
    for (const auto& [ours, theirs] : pairs_) {
      double a = Find(ours), b = Find(theirs);
      if (a > 0 && b > 0) std::printf("  %-30s %6.2f\n", ours.c_str(), a / b);
    }
    std::printf("Peak resident memory of the whole run: %ld MB\n", PeakRssMb());
  }

 private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, t] : seconds_) {
      if (name.rfind(prefix, 0) == 0 && (name.size() == prefix.size() || name[prefix.size()] == '/')) return t;
    }
    return 0;
  }

  std::vector<std::pair<std::string, std::string>> pairs_;
  std::string peer_ = "SQLite";
  std::map<std::string, double> seconds_;
};

#ifdef HALDOR_HAVE_SQLITE
// Runs `sql` on `db`, reporting a failure on stderr (a benchmark goes on).
inline void SqliteExec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", err);
    sqlite3_free(err);
  }
}

// A prepared statement for `sql`; nullptr, reported on stderr, on failure.
inline sqlite3_stmt* SqlitePrepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
  }
  return st;
}
#endif  // HALDOR_HAVE_SQLITE

}  // namespace hal::bench

#endif  // HALDOR_BENCH_BENCH_SUPPORT_H_
