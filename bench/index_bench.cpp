// Index engine against SQLite on the same rows: a million contact-name keys
// like upper(last)+upper(first)+upper(mi) (31 bytes), built in bulk, looked
// up at random, scanned in order, and changed one entry at a time. The
// ratios (our time / SQLite's) are printed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "runtime/storage/index/index_builder.h"
#include "runtime/storage/index/index_file.h"

#ifdef HALDOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

// Each index and SQLite table starts with this many entries, numbered from 1. The change
// benchmarks take their numbers from kRows + 1 up, so they can't collide with a loaded record.
constexpr size_t kRows = 1000000;
// Has to equal the length of the strings the constructor makes, because Definition() hands it to
// the index as the key length.
constexpr size_t kKeyLength = 31;  // last 15 + first 15 + middle initial 1

// The rows, the lookup targets and the scratch directory, shared by all
// benchmarks of one run.
struct BenchData {
  std::string dir;
  std::vector<std::string> keys;      // key of record i+1
  std::vector<std::string> probes;    // whole keys of existing records
  std::vector<std::string> prefixes;  // last names only (a partial-key seek)
  std::vector<std::string> inserts;   // new keys for the change benchmark

  // Makes all data before the first benchmark is timed. The seed is fixed, so repeated runs of one
  // binary work on the same rows and targets.
  BenchData() {
    char tmpl[] = "/tmp/index_bench.XXXXXX";
    // mkdtemp writes the final name into its argument, which is why tmpl is a writable array. dir
    // keeps its own copy because tmpl ends with the constructor.
    dir = ::mkdtemp(tmpl);
    static const char* syllables[] = {"AN",  "BER", "CO",  "DA", "EL",  "FIN", "GAR", "HO", "IS",  "JO",
                                      "KEL", "LI",  "MAR", "NO", "OS",  "PER", "QUI", "RO", "SA",  "TON",
                                      "UL",  "VAN", "WIL", "XE", "YOR", "ZE",  "SMI", "TH", "SON", "LEE"};
    std::mt19937 rng(42);
    // Joins random syllables and pads with blanks to 15 characters: "AN" and "BER" give "ANBER"
    // and ten blanks. The longest name asked for is four syllables of three letters, 12 in all, so
    // the resize cuts nothing and leaves at least three blanks.
    auto name = [&](int parts) {
      std::string s;
      for (int i = 0; i < parts; ++i) s += syllables[rng() % 30];
      s.resize(15, ' ');
      return s;
    };
    keys.reserve(kRows);
    for (size_t i = 0; i < kRows; ++i) {
      // Last names get 2 to 4 syllables and first names 1 to 3. With the closing letter the key is
      // 15 + 15 + 1 = 31 characters.
      std::string k = name(2 + static_cast<int>(rng() % 3)) + name(1 + static_cast<int>(rng() % 3));
      k += static_cast<char>('A' + rng() % 26);
      keys.push_back(std::move(k));
    }
    for (int i = 0; i < 100000; ++i) {
      const std::string& k = keys[rng() % kRows];
      probes.push_back(k);
      // The first blank ends the last name, and the padding guarantees that there is one inside
      // the first 15 characters. A key that starts with "ANBER" and blanks gives the prefix
      // "ANBER".
      prefixes.push_back(k.substr(0, k.find(' ')));
      std::string n = name(3) + name(2);
      n += 'Q';
      inserts.push_back(n);
    }
  }
  ~BenchData() {
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
  }
  BenchData(const BenchData&) = delete;
  BenchData& operator=(const BenchData&) = delete;

  hal::IndexDefinition Definition() const {
    hal::IndexDefinition definition;
    definition.key_expression = "upper(last)+upper(first)+upper(mi)";
    definition.key_length = kKeyLength;
    return definition;
  }
  hal::IndexOptions Options() const {
    hal::IndexOptions o;
    o.sync = false;  // SQLite runs with synchronous=OFF too
    return o;
  }
  // Builds an index over all keys in a file of the given name in the scratch directory.
  // sort_memory is in bytes. Key i gets record number i + 1, the same numbering Sqlite::Load uses
  // for rowid, so both sides return comparable numbers.
  std::unique_ptr<hal::IndexFile> Build(const std::string& name, size_t sort_memory) const {
    hal::IndexOptions o = Options();
    o.sort_memory = sort_memory;
    hal::IndexBuilder builder(dir + "/" + name, Definition(), o);
    for (size_t i = 0; i < keys.size(); ++i) builder.Add(keys[i], static_cast<uint32_t>(i + 1));
    return builder.Finish();
  }
};

void IndexBulkBuild(benchmark::State& state, BenchData* data) {
  for (auto _ : state) {
    // The benchmark argument is in MiB: 64 << 20 is 67,108,864 bytes. The index is destroyed at
    // the end of each pass, before the next pass builds under the same file name.
    auto index = data->Build("build.ntx", static_cast<size_t>(state.range(0)) << 20);
    benchmark::DoNotOptimize(index->entry_count());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRows));
}

// Times one positioning per iteration; the build stands before the loop and isn't timed. With
// partial set the targets are bare last names, otherwise whole keys copied from existing records.
void IndexSeek(benchmark::State& state, BenchData* data, bool partial) {
  auto index = data->Build("seek.ntx", size_t{64} << 20);
  const auto& targets = partial ? data->prefixes : data->probes;
  size_t i = 0;
  for (auto _ : state) {
    // The modulo wraps round after the last of the 100,000 targets, so the loop can run for as
    // many iterations as the library picks.
    bool found = index->SeekFirst(targets[i++ % targets.size()]);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(index->recno());
  }
}

void IndexScan(benchmark::State& state, BenchData* data) {
  auto index = data->Build("scan.ntx", size_t{64} << 20);
  for (auto _ : state) {
    uint64_t sum = 0;
    // Adding the first key byte makes the scan fetch the key as well as the record number, as
    // SqliteScan does. The sum also keeps the reads from being optimized away.
    for (bool on = index->First(); on; on = index->Next()) sum += index->recno() + index->key()[0];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRows));
}

void IndexInsertErase(benchmark::State& state, BenchData* data) {
  auto index = data->Build("change.ntx", size_t{64} << 20);  // every change flushed to the file
  size_t i = 0;
  for (auto _ : state) {
    const std::string& k = data->inserts[i % data->inserts.size()];
    // Starts at 1,000,001 and rises by one per iteration, so a number isn't reused even when the
    // keys come round again after 100,000 iterations.
    uint32_t recno = static_cast<uint32_t>(kRows + 1 + i);
    index->Insert(k, recno);
    // Takes out the entry just inserted, so the index is back at kRows entries after each
    // iteration and its size doesn't drift with the iteration count.
    index->Erase(k, recno);
    ++i;
  }
}

#ifdef HALDOR_HAVE_SQLITE

// Owns one database connection. Statements from Prepare belong to the caller and have to be
// finalized before this object goes, because sqlite3_close refuses to close a connection that
// still has statements.
class Sqlite {
 public:
  explicit Sqlite(const std::string& path) {
    ::unlink(path.c_str());
    sqlite3_open(path.c_str(), &db_);
    // A negative cache_size counts KiB, so the page cache is limited to 16 MiB.
    Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-16384;");
  }
  ~Sqlite() { sqlite3_close(db_); }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  // Runs one or more statements separated by semicolons. A failure is printed and the program goes
  // on; the message is allocated by SQLite and has to be released with sqlite3_free.
  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s\n", err);
      sqlite3_free(err);
    }
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    return st;
  }
  // The table of keys by record number, without an index on the key.
  void Load(const std::vector<std::string>& keys) {
    // One transaction spans all the inserts; without it each row would be committed by itself and
    // loading would take far longer.
    Exec("CREATE TABLE t(k TEXT); BEGIN;");
    sqlite3_stmt* ins = Prepare("INSERT INTO t(rowid, k) VALUES(?1, ?2)");
    for (size_t i = 0; i < keys.size(); ++i) {
      sqlite3_bind_int64(ins, 1, static_cast<sqlite3_int64>(i + 1));
      // SQLITE_STATIC makes SQLite use the string's own bytes without a copy. That holds here
      // because keys outlives the statement, which is finalized below.
      sqlite3_bind_text(ins, 2, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Exec("COMMIT;");
  }

 private:
  sqlite3* db_ = nullptr;
};

void SqliteCreateIndex(benchmark::State& state, BenchData* data) {
  Sqlite db(data->dir + "/build.db");
  db.Load(data->keys);
  for (auto _ : state) {
    db.Exec("CREATE INDEX i ON t(k);");
    // Dropping the index is needed so that the next pass can create it under the same name, but it
    // is kept out of the measured time.
    state.PauseTiming();
    db.Exec("DROP INDEX i;");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRows));
}

void SqliteSeek(benchmark::State& state, BenchData* data, bool partial) {
  Sqlite db(data->dir + "/seek.db");
  db.Load(data->keys);
  db.Exec("CREATE INDEX i ON t(k);");
  // Finds the first key at or after the target, which serves both kinds of target: "ANBER" sorts
  // before the same letters followed by blanks. The index entry holds the rowid too, so the table
  // itself needn't be read.
  sqlite3_stmt* st = db.Prepare("SELECT rowid FROM t WHERE k >= ?1 ORDER BY k LIMIT 1");
  const auto& targets = partial ? data->prefixes : data->probes;
  size_t i = 0;
  for (auto _ : state) {
    const std::string& k = targets[i++ % targets.size()];
    sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
    // A statement has to be reset before it can be bound again, so this must come before the next
    // iteration's bind.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

void SqliteScan(benchmark::State& state, BenchData* data) {
  Sqlite db(data->dir + "/scan.db");
  db.Load(data->keys);
  db.Exec("CREATE INDEX i ON t(k);");
  // INDEXED BY makes SQLite walk the index, not scan the table and sort. Both columns come from
  // the index entry.
  sqlite3_stmt* st = db.Prepare("SELECT rowid, k FROM t INDEXED BY i ORDER BY k");
  for (auto _ : state) {
    uint64_t sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      sum += static_cast<uint64_t>(sqlite3_column_int64(st, 0)) +
             static_cast<uint8_t>(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))[0]);
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(st);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRows));
}

// Counterpart of IndexInsertErase: each iteration adds a row and removes it by rowid, so the table
// returns to kRows rows. No transaction is open, so each statement commits by itself, and each
// changes the table as well as its index.
void SqliteInsertDelete(benchmark::State& state, BenchData* data) {
  Sqlite db(data->dir + "/change.db");
  db.Load(data->keys);
  db.Exec("CREATE INDEX i ON t(k);");
  sqlite3_stmt* ins = db.Prepare("INSERT INTO t(rowid, k) VALUES(?1, ?2)");
  sqlite3_stmt* del = db.Prepare("DELETE FROM t WHERE rowid = ?1");
  size_t i = 0;
  for (auto _ : state) {
    const std::string& k = data->inserts[i % data->inserts.size()];
    sqlite3_int64 rowid = static_cast<sqlite3_int64>(kRows + 1 + i);
    sqlite3_bind_int64(ins, 1, rowid);
    sqlite3_bind_text(ins, 2, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    sqlite3_step(ins);
    sqlite3_reset(ins);
    sqlite3_bind_int64(del, 1, rowid);
    sqlite3_step(del);
    sqlite3_reset(del);
    ++i;
  }
  sqlite3_finalize(ins);
  sqlite3_finalize(del);
}

#endif  // HALDOR_HAVE_SQLITE

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Has to outlive RunSpecifiedBenchmarks, because the registered functions hold its address. The
  // scratch directory is removed when main returns.
  BenchData data;
  benchmark::RegisterBenchmark("index/bulk_build", IndexBulkBuild, &data)
      ->Arg(64)
      ->Arg(8)  // little sort memory: runs spill to disk and are merged
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("index/seek_whole_key", IndexSeek, &data, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("index/seek_last_name", IndexSeek, &data, true)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("index/scan", IndexScan, &data)->Unit(benchmark::kMillisecond)->Iterations(5);
  benchmark::RegisterBenchmark("index/insert_erase", IndexInsertErase, &data)->Unit(benchmark::kMicrosecond);
#ifdef HALDOR_HAVE_SQLITE
  benchmark::RegisterBenchmark("sqlite/create_index", SqliteCreateIndex, &data)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("sqlite/seek_whole_key", SqliteSeek, &data, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("sqlite/seek_last_name", SqliteSeek, &data, true)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("sqlite/scan", SqliteScan, &data)->Unit(benchmark::kMillisecond)->Iterations(5);
  benchmark::RegisterBenchmark("sqlite/insert_delete", SqliteInsertDelete, &data)->Unit(benchmark::kMicrosecond);
#endif
  // Each pair names our benchmark first and the SQLite one it is measured against second. Both
  // build sizes share one SQLite figure, since create_index takes no memory argument.
  hal::bench::RatioReporter reporter({{"index/bulk_build/64", "sqlite/create_index"},
                                      {"index/bulk_build/8", "sqlite/create_index"},
                                      {"index/seek_whole_key", "sqlite/seek_whole_key"},
                                      {"index/seek_last_name", "sqlite/seek_last_name"},
                                      {"index/scan", "sqlite/scan"},
                                      {"index/insert_erase", "sqlite/insert_delete"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
