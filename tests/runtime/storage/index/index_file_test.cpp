#include "runtime/storage/index/index_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/crc32c.h"
#include "runtime/core/fault.h"
#include "runtime/storage/index/index_builder.h"
#include "runtime/storage/index/index_format.h"
#include "runtime/storage/index/index_key.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using Entry = std::pair<std::string, uint32_t>;
using Model = std::set<Entry>;

class IndexFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/index_test.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    options_.page_size = 512;   // small pages: deep trees, many splits and merges
    options_.cache_pages = 16;  // and constant eviction
    options_.sync = false;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  static IndexDefinition CharDefinition(size_t length, bool unique = false) {
    IndexDefinition definition;
    definition.key_expression = "upper(last)+upper(first)+upper(mi)";
    definition.key_type = KeyType::kCharacter;
    definition.key_length = length;
    definition.unique = unique;
    return definition;
  }

  static std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
  }

  // Walks the whole index forward and backward and compares with the model.
  static void ExpectSameAsModel(IndexFile& index, const Model& model) {
    ASSERT_EQ(index.entry_count(), model.size());
    auto it = model.begin();
    for (bool on = index.First(); on; on = index.Next(), ++it) {
      ASSERT_NE(it, model.end());
      ASSERT_EQ(std::string(index.key()), it->first);
      ASSERT_EQ(index.recno(), it->second);
    }
    EXPECT_EQ(it, model.end());
    EXPECT_TRUE(index.eof());
    auto rit = model.rbegin();
    for (bool on = index.Last(); on; on = index.Prev(), ++rit) {
      ASSERT_NE(rit, model.rend());
      ASSERT_EQ(std::string(index.key()), rit->first);
      ASSERT_EQ(index.recno(), rit->second);
    }
    EXPECT_EQ(rit, model.rend());
    if (!model.empty()) {
      EXPECT_TRUE(index.bof());
    }
  }

  static void ExpectFault(FaultKind kind, const std::function<void()>& f, const std::string& what = "") {
    try {
      f();
      ADD_FAILURE() << "no fault: " << what;
    } catch (const RuntimeFault& fault) {
      EXPECT_EQ(fault.kind(), kind) << what << ": " << fault.what();
    }
  }

  std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  std::string dir_;
  IndexOptions options_;
};

// Random inserts, erases, seeks and walks against an ordered set of entries.
// Keys of up to three letters from a small alphabet give long runs of
// duplicates across many pages.
TEST_F(IndexFileTest, RandomOperationsMatchModel) {
  const size_t kLen = 6;
  auto index = IndexFile::Create(Path("model.ntx"), CharDefinition(kLen), options_);
  Model model;
  std::mt19937 rng(7);
  auto random_key = [&] {
    std::string k;
    int n = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < n; ++i) k += static_cast<char>('A' + rng() % 4);
    return Pad(k, kLen);
  };
  uint32_t max_height = 0;
  for (int round = 0; round < 6; ++round) {
    for (int op = 0; op < 5000; ++op) {
      int what = static_cast<int>(rng() % 10);
      if (what < 6 - round % 2 * 3) {  // phases that grow, phases that shrink
        Entry e{random_key(), 1 + static_cast<uint32_t>(rng() % 3000)};
        bool fresh = model.insert(e).second;
        ASSERT_EQ(index->Insert(e.first, e.second), fresh);
      } else if (what < 9) {
        Entry e;
        if (!model.empty() && rng() % 4 != 0) {
          auto it = model.lower_bound(Entry{random_key(), 0});
          if (it == model.end()) it = model.begin();
          e = *it;
        } else {
          e = Entry{random_key(), 1 + static_cast<uint32_t>(rng() % 3000)};
        }
        bool present = model.erase(e) == 1;
        ASSERT_EQ(index->Erase(e.first, e.second), present);
      } else {
        // A partial-key seek followed by a short walk in either direction.
        std::string prefix = random_key().substr(0, 1 + rng() % 3);
        while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
        auto it = model.lower_bound(Entry{prefix, 0});
        bool expect_found = it != model.end() && it->first.compare(0, prefix.size(), prefix) == 0;
        ASSERT_EQ(index->SeekFirst(prefix), expect_found) << prefix;
        if (it == model.end()) {
          ASSERT_TRUE(index->eof());
          continue;
        }
        ASSERT_EQ(std::string(index->key()), it->first);
        ASSERT_EQ(index->recno(), it->second);
        bool forward = rng() % 2 == 0;
        for (int step = 0; step < 20; ++step) {
          if (forward) {
            ++it;
            bool on = index->Next();
            ASSERT_EQ(on, it != model.end());
            if (!on) break;
          } else {
            bool on = index->Prev();
            ASSERT_EQ(on, it != model.begin());
            if (!on) break;
            --it;
          }
          ASSERT_EQ(std::string(index->key()), it->first);
          ASSERT_EQ(index->recno(), it->second);
        }
      }
    }
    index->Verify();
    ExpectSameAsModel(*index, model);
    // Reopen: everything must have reached the file.
    index.reset();
    index = IndexFile::Open(Path("model.ntx"), options_);
    ExpectSameAsModel(*index, model);
    max_height = std::max(max_height, index->tree_height());
  }
  EXPECT_GE(max_height, 3u) << "the test should reach inner pages below the root";
  // Erase everything: the tree shrinks back to nothing and reuses its pages.
  for (const Entry& e : model) ASSERT_TRUE(index->Erase(e.first, e.second));
  EXPECT_EQ(index->entry_count(), 0u);
  EXPECT_EQ(index->tree_height(), 0u);
  EXPECT_FALSE(index->First());
  EXPECT_TRUE(index->eof());
  index->Verify();
}

struct SeekCase {
  const char* key;
  bool exact;
  bool found;
  const char* lands_on;  // key (trimmed) the cursor stands on; nullptr = end of file
  uint32_t recno;
};

TEST_F(IndexFileTest, SeeksWithPartialExactAndSoftKeys) {
  const size_t kLen = 12;
  auto index = IndexFile::Create(Path("seek.ntx"), CharDefinition(kLen), options_);
  const std::vector<std::pair<std::string, uint32_t>> rows = {
      {"ADAMS", 4}, {"SMITH", 9}, {"SMITH", 2}, {"SMITHERS", 1}, {"SMYTHE", 7}, {"", 8}, {"ZED", 3}};
  for (const auto& [k, r] : rows) ASSERT_TRUE(index->Insert(Pad(k, kLen), r));
  const SeekCase cases[] = {
      {"", false, true, "", 8},          // the empty text finds the first entry
      {"SMI", false, true, "SMITH", 2},  // partial key: first of the duplicates
      {"SMITH", false, true, "SMITH", 2},
      {"SMITH", true, true, "SMITH", 2},       // exact: the whole key, blank-padded
      {"SMITHE", true, false, "SMITHERS", 1},  // exact miss: soft position
      {"SMITHE", false, true, "SMITHERS", 1},
      {"SMO", false, false, "SMYTHE", 7},            // soft seek stops on the next higher key
      {"ZEE", false, false, nullptr, 0},             // past the end
      {"SMITH       ", true, true, "SMITH", 2},      // trailing blanks up to the length
      {"SMITH          ", false, true, "SMITH", 2},  // trailing blanks beyond it
      {"SMITHERS    X", false, false, "SMYTHE", 7},  // longer than any key
      {"ZED         Q", false, false, nullptr, 0},
  };
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(std::string("seek '") + c.key + "'" + (c.exact ? " exact" : ""));
    EXPECT_EQ(index->SeekFirst(c.key, c.exact), c.found);
    if (c.lands_on == nullptr) {
      EXPECT_TRUE(index->eof());
      continue;
    }
    ASSERT_TRUE(index->on_entry());
    EXPECT_EQ(std::string(index->key()), Pad(c.lands_on, kLen));
    EXPECT_EQ(index->recno(), c.recno);
  }
  // An exact entry, as the work area uses to follow its record pointer.
  EXPECT_TRUE(index->SeekEntry(Pad("SMITH", kLen), 9));
  EXPECT_TRUE(index->Next());
  EXPECT_EQ(std::string(index->key()), Pad("SMITHERS", kLen));
  EXPECT_FALSE(index->SeekEntry(Pad("SMITH", kLen), 5));
  EXPECT_EQ(index->recno(), 9u);
  // Leaving the ends and coming back.
  ASSERT_TRUE(index->First());
  EXPECT_FALSE(index->Prev());
  EXPECT_TRUE(index->bof());
  EXPECT_TRUE(index->Next());
  EXPECT_EQ(index->recno(), 8u);
  ASSERT_TRUE(index->Last());
  EXPECT_FALSE(index->Next());
  EXPECT_TRUE(index->eof());
  EXPECT_TRUE(index->Prev());
  EXPECT_EQ(index->recno(), 3u);
}

TEST_F(IndexFileTest, CursorSurvivesChangesAroundIt) {
  auto index = IndexFile::Create(Path("cursor.ntx"), CharDefinition(4), options_);
  for (uint32_t r = 1; r <= 400; ++r) ASSERT_TRUE(index->Insert(Pad(std::to_string(r % 50), 4), r));
  // Erase the entry the cursor stands on: Next goes to its successor,
  // Prev to its predecessor.
  ASSERT_TRUE(index->SeekEntry(Pad("17", 4), 217));
  ASSERT_TRUE(index->Erase(Pad("17", 4), 217));
  ASSERT_TRUE(index->Next());
  EXPECT_EQ(index->recno(), 267u);
  ASSERT_TRUE(index->SeekEntry(Pad("17", 4), 267));
  ASSERT_TRUE(index->Erase(Pad("17", 4), 267));
  ASSERT_TRUE(index->Prev());
  EXPECT_EQ(index->recno(), 167u);
  // Many inserts (splits) before the cursor moves on.
  for (uint32_t r = 401; r <= 900; ++r) ASSERT_TRUE(index->Insert(Pad("17", 4), r));
  ASSERT_TRUE(index->Next());
  EXPECT_EQ(index->recno(), 317u);
  index->Verify();
}

TEST_F(IndexFileTest, UniqueIndexKeepsOneEntryPerKey) {
  auto index = IndexFile::Create(Path("uniq.ntx"), CharDefinition(3, true), options_);
  EXPECT_TRUE(index->Insert("AAA", 5));
  EXPECT_FALSE(index->Insert("AAA", 2));
  EXPECT_FALSE(index->Insert("AAA", 5));
  EXPECT_TRUE(index->Insert("AAB", 1));
  EXPECT_EQ(index->entry_count(), 2u);
  EXPECT_TRUE(index->unique());

  // A bulk build keeps the lowest record number of each key.
  IndexBuilder builder(Path("uniq2.ntx"), CharDefinition(3, true), options_);
  std::mt19937 rng(3);
  std::vector<uint32_t> lowest(26, UINT32_MAX);
  for (uint32_t r = 5000; r >= 1; --r) {
    int k = static_cast<int>(rng() % 26);
    builder.Add(std::string(3, static_cast<char>('A' + k)), r);
    lowest[k] = std::min(lowest[k], r);
  }
  auto built = builder.Finish();
  built->Verify();
  EXPECT_EQ(built->entry_count(), 26u);
  for (int k = 0; k < 26; ++k) {
    ASSERT_TRUE(built->SeekFirst(std::string(1, static_cast<char>('A' + k))));
    EXPECT_EQ(built->recno(), lowest[k]);
  }
}

TEST_F(IndexFileTest, BulkBuildMatchesInsertsAndSpillsToDisk) {
  const size_t kLen = 10;
  options_.sort_memory = 1;  // runs of the smallest size: many spills
  IndexBuilder builder(Path("bulk.ntx"), CharDefinition(kLen), options_);
  Model model;
  std::mt19937 rng(11);
  for (uint32_t r = 1; r <= 30000; ++r) {
    std::string k = Pad(std::string(1 + rng() % 4, static_cast<char>('A' + rng() % 6)), kLen);
    builder.Add(k, r);
    model.insert({k, r});
  }
  builder.Add(model.begin()->first, model.begin()->second);  // the same entry twice is kept once
  auto index = builder.Finish();
  index->Verify();
  ExpectSameAsModel(*index, model);
  // The built tree takes ordinary changes.
  for (uint32_t r = 1; r <= 30000; r += 3) {
    auto it = model.lower_bound({Pad("C", kLen), 0});
    if (it == model.end()) break;
    ASSERT_TRUE(index->Erase(it->first, it->second));
    model.erase(it);
    std::string k = Pad("NEW" + std::to_string(r), kLen);
    ASSERT_TRUE(index->Insert(k, r));
    model.insert({k, r});
  }
  index->Verify();
  ExpectSameAsModel(*index, model);
  // No sort runs or temporary files are left in the directory.
  index.reset();
  std::vector<std::string> files;
  DIR* d = ::opendir(dir_.c_str());
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] != '.' || (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)) {
      files.push_back(e->d_name);
    }
  }
  ::closedir(d);
  EXPECT_EQ(files, std::vector<std::string>{"bulk.ntx"});
}

// A bulk build fills pages front to back, so the last page of a level can
// have a single child; erasing everything must still shrink the tree cleanly.
TEST_F(IndexFileTest, BulkBuiltTreeWithLoneChildShrinksToNothing) {
  const size_t kLen = 6;                  // 50 entries per leaf, 36 children per inner page
  const uint32_t kEntries = 36 * 50 + 1;  // 37 leaves: the second inner page gets one
  IndexBuilder builder(Path("lone.ntx"), CharDefinition(kLen), options_);
  std::vector<uint32_t> order;
  for (uint32_t r = 1; r <= kEntries; ++r) {
    builder.Add(Pad(std::to_string(r + 100000), kLen), r);
    order.push_back(r);
  }
  auto index = builder.Finish();
  index->Verify();
  EXPECT_EQ(index->tree_height(), 3u);
  // The lone child's only entry first, then the rest in random order.
  std::shuffle(order.begin(), order.end() - 1, std::mt19937(9));
  std::reverse(order.begin(), order.end());
  for (size_t i = 0; i < order.size(); ++i) {
    ASSERT_TRUE(index->Erase(Pad(std::to_string(order[i] + 100000), kLen), order[i]));
    if (i % 200 == 0) index->Verify();
  }
  EXPECT_EQ(index->entry_count(), 0u);
  EXPECT_EQ(index->tree_height(), 0u);
  index->Verify();
}

TEST_F(IndexFileTest, BulkBuildFromAStreamOfEntries) {
  uint32_t recno = 0;
  auto index = IndexFile::BulkBuild(
      Path("stream.ntx"), CharDefinition(4),
      [&](std::string* key, uint32_t* r) {
        if (recno == 1000) return false;
        ++recno;
        *key = Pad(std::to_string(recno % 10), 4);
        *r = recno;
        return true;
      },
      options_);
  EXPECT_EQ(index->entry_count(), 1000u);
  ASSERT_TRUE(index->SeekFirst("3"));
  EXPECT_EQ(index->recno(), 3u);
  ASSERT_TRUE(index->Next());
  EXPECT_EQ(index->recno(), 13u);
}

// A file that cannot grow (a full disk) fails the update; the file is left
// marked for a rebuild, never half-updated and trusted, and the handle
// refuses further changes.
TEST_F(IndexFileTest, FailedWriteLeavesFileMarkedForRebuild) {
  auto index = IndexFile::Create(Path("full.ntx"), CharDefinition(8), options_);
  for (uint32_t r = 1; r <= 100; ++r) ASSERT_TRUE(index->Insert(Pad(std::to_string(r), 8), r));
  struct stat st {};
  ASSERT_EQ(::stat(Path("full.ntx").c_str(), &st), 0);
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old_limit;
  limit.rlim_cur = static_cast<rlim_t>(st.st_size);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  bool failed = false;
  try {
    for (uint32_t r = 101; r <= 5000; ++r) index->Insert(Pad(std::to_string(r), 8), r);
  } catch (const RuntimeFault& f) {
    failed = true;
    EXPECT_EQ(f.kind(), FaultKind::kOther) << f.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(failed);
  ExpectFault(
      FaultKind::kData, [&] { index->Insert(Pad("x", 8), 1); }, "change after a failed write");
  index.reset();
  ExpectFault(
      FaultKind::kData, [&] { IndexFile::Open(Path("full.ntx"), options_); }, "reopen");

  // The same through the FileIo seam, where every write and sync of a run
  // of updates fails in turn. Whatever call fails, the handle takes no more
  // changes, and the file either asks for a rebuild or, when everything but
  // the last bytes of the final header reached the disk, opens whole with
  // every entry it was given.
  IndexOptions seam = options_;
  seam.sync = true;
  auto io = std::make_shared<testing::FailingFileIo>();
  seam.io = io;
  for (int step = 0;; ++step) {
    SCOPED_TRACE("failing call " + std::to_string(step));
    Model model;
    uint32_t next = 0;
    IndexFile::BulkBuild(
        Path("seam.ntx"), CharDefinition(8),
        [&](std::string* key, uint32_t* r) {
          if (next == 100) return false;
          *r = ++next;
          *key = Pad(std::to_string(next), 8);
          model.emplace(*key, *r);
          return true;
        },
        options_);
    auto changed = IndexFile::Open(Path("seam.ntx"), seam);
    io->Reset(step);
    Entry pending;
    bool step_failed = false;
    try {
      for (uint32_t r = 101; r <= 110; ++r) {  // keys among the old ones: splits, several pages a change
        pending = {Pad(std::to_string(r), 8), r};
        changed->Insert(pending.first, r);
        model.insert(pending);
      }
    } catch (const RuntimeFault& f) {
      step_failed = true;
      EXPECT_EQ(f.kind(), FaultKind::kOther) << f.what();
    }
    io->Reset(-1);
    if (!step_failed) {
      EXPECT_FALSE(io->failed());
      changed->Verify();
      ExpectSameAsModel(*changed, model);
      break;
    }
    ExpectFault(
        FaultKind::kData, [&] { changed->Insert(Pad("x", 8), 1); }, "change after a failed write");
    changed.reset();
    std::unique_ptr<IndexFile> reopened;
    try {
      reopened = IndexFile::Open(Path("seam.ntx"), options_);
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind(), FaultKind::kData) << f.what();
    }
    if (reopened) {
      reopened->Verify();
      if (reopened->entry_count() != model.size()) model.insert(pending);
      ExpectSameAsModel(*reopened, model);
    }
  }
}

// A rebuild that fails at any write, sync or rename (through the FileIo
// seam) leaves the old index as it was - the same bytes, opening, every
// entry there - and no file of its own behind.
TEST_F(IndexFileTest, FailedRebuildLeavesTheOldIndex) {
  auto entries_up_to = [](uint32_t last, const std::string& prefix) {
    auto recno = std::make_shared<uint32_t>(0);
    return [=](std::string* key, uint32_t* r) {
      if (*recno == last) return false;
      *r = ++*recno;
      *key = Pad(prefix + std::to_string(*recno), 8);
      return true;
    };
  };
  Model old_model;
  for (uint32_t r = 1; r <= 300; ++r) old_model.emplace(Pad("OLD" + std::to_string(r), 8), r);
  IndexFile::BulkBuild(Path("re.ntx"), CharDefinition(8), entries_up_to(300, "OLD"), options_);
  const std::string before = ReadFile(Path("re.ntx"));
  IndexOptions seam = options_;
  seam.sync = true;
  auto io = std::make_shared<testing::FailingFileIo>();
  seam.io = io;
  for (int step = 0;; ++step) {
    SCOPED_TRACE("failing call " + std::to_string(step));
    io->Reset(step);
    std::unique_ptr<IndexFile> rebuilt;
    try {
      rebuilt = IndexFile::BulkBuild(Path("re.ntx"), CharDefinition(8), entries_up_to(5000, "NEW"), seam);
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind(), FaultKind::kOther) << f.what();
    }
    const bool step_failed = io->failed();
    io->Reset(-1);
    if (rebuilt) {
      // Only the directory sync after the rename may fail unreported: the
      // new file is in place by then.
      EXPECT_EQ(rebuilt->entry_count(), 5000u);
      rebuilt->Verify();
      rebuilt.reset();
      EXPECT_EQ(testing::ListDirectory(dir_), "re.ntx");
      if (!step_failed) break;
      continue;
    }
    ASSERT_TRUE(step_failed);
    EXPECT_EQ(ReadFile(Path("re.ntx")), before);
    EXPECT_EQ(testing::ListDirectory(dir_), "re.ntx");
    auto old_index = IndexFile::Open(Path("re.ntx"), options_);
    old_index->Verify();
    ExpectSameAsModel(*old_index, old_model);
  }
}

TEST_F(IndexFileTest, EmptyBuildAndCreate) {
  auto index = IndexBuilder(Path("empty.ntx"), CharDefinition(5), options_).Finish();
  EXPECT_EQ(index->entry_count(), 0u);
  EXPECT_FALSE(index->SeekFirst(""));
  EXPECT_TRUE(index->eof());
  EXPECT_FALSE(index->Last());
  EXPECT_FALSE(index->Next());
  index->Verify();
  EXPECT_TRUE(index->Insert("ABCDE", 1));
  EXPECT_TRUE(index->SeekFirst(""));
}

TEST_F(IndexFileTest, NumericAndDateKeysInValueOrder) {
  IndexDefinition definition;
  definition.key_expression = "priority";
  definition.key_type = KeyType::kNumeric;
  definition.key_length = kNumericKeyLength;
  auto index = IndexFile::Create(Path("num.ntx"), definition, options_);
  std::vector<double> values = {3, -2.5, 0, -1000, 7.25, -0.0, 1e9, -3};
  std::string key;
  for (size_t i = 0; i < values.size(); ++i) {
    EncodeKey(Value::Number(values[i]), KeyType::kNumeric, 8, &key);
    ASSERT_TRUE(index->Insert(key, static_cast<uint32_t>(i + 1)));
  }
  std::vector<double> walked;
  for (bool on = index->First(); on; on = index->Next()) {
    walked.push_back(DecodeNumberKey(reinterpret_cast<const uint8_t*>(index->key().data())));
  }
  EXPECT_EQ(walked, (std::vector<double>{-1000, -3, -2.5, 0, 0, 3, 7.25, 1e9}));
  EXPECT_TRUE(index->SeekFirst(EncodeSeekKey(Value::Number(-2.5), KeyType::kNumeric, 8)));
  EXPECT_EQ(index->recno(), 2u);
  EXPECT_FALSE(index->SeekFirst(EncodeSeekKey(Value::Number(5), KeyType::kNumeric, 8)));
  EXPECT_EQ(index->recno(), 5u);  // soft: 7.25
  ExpectFault(
      FaultKind::kBadArgument, [&] { index->SeekFirst("abc"); }, "short numeric seek");

  definition.key_expression = "doby";
  definition.key_type = KeyType::kDate;
  definition.key_length = kDateKeyLength;
  auto dates = IndexFile::Create(Path("date.ntx"), definition, options_);
  for (int32_t day : {2461396, 0, 2451545}) {
    EncodeKey(Value::Date(day), KeyType::kDate, 4, &key);
    ASSERT_TRUE(dates->Insert(key, static_cast<uint32_t>(day % 97 + 1)));
  }
  ASSERT_TRUE(dates->First());
  EXPECT_EQ(DecodeDateKey(reinterpret_cast<const uint8_t*>(dates->key().data())), 0);  // blank date first
}

TEST_F(IndexFileTest, HeaderKeepsDefinitionExactly) {
  IndexDefinition definition = CharDefinition(21);
  definition.key_expression = "DTOS(Date)+Userid+Time";
  IndexFile::Create(Path("APPTDATE.NTX"), definition, options_).reset();
  auto index = IndexFile::Open(Path("apptdate.ntx"), options_);  // names match without regard to case
  EXPECT_EQ(index->key_expression(), "DTOS(Date)+Userid+Time");
  EXPECT_EQ(index->key_length(), 21u);
  EXPECT_EQ(index->key_type(), KeyType::kCharacter);

  // Long texts, some running past the first 512 bytes of the header page
  // or filling a small page to its end: kept exactly on opening and on the
  // reading of the header that starts every change.
  struct LongText {
    uint32_t page_size;
    size_t length;
  };
  for (const LongText& c : {LongText{4096, 314}, LongText{4096, kMaxKeyExpressionLength},
                            LongText{1024, MaxKeyExpressionLength(1024)}, LongText{512, MaxKeyExpressionLength(512)}}) {
    SCOPED_TRACE(std::to_string(c.page_size) + "-byte pages, " + std::to_string(c.length) + " characters");
    options_.page_size = c.page_size;
    definition.key_expression = std::string(c.length - 1, 'x') + "y";
    IndexFile::Create(Path("long.ntx"), definition, options_).reset();
    EXPECT_TRUE(IndexFile::Open(Path("long.ntx"), options_)->Insert(std::string(21, 'a'), 1));
    auto reopened = IndexFile::Open(Path("long.ntx"), options_);
    EXPECT_EQ(reopened->key_expression(), definition.key_expression);
    EXPECT_EQ(reopened->entry_count(), 1u);
  }
  options_.page_size = 4096;

  definition.key_expression = std::string(kMaxKeyExpressionLength + 1, 'x');
  ExpectFault(
      FaultKind::kBadArgument, [&] { IndexFile::Create(Path("bad.ntx"), definition, options_); }, "expression");
  definition = CharDefinition(kMaxKeyLength + 1);
  ExpectFault(
      FaultKind::kBadArgument, [&] { IndexFile::Create(Path("bad.ntx"), definition, options_); }, "key length");
  options_.page_size = 1000;
  ExpectFault(
      FaultKind::kBadArgument, [&] { IndexFile::Create(Path("bad.ntx"), CharDefinition(4), options_); }, "page");

  ExpectFault(
      FaultKind::kBadArgument, [&] { index->Insert("short", 1); }, "key length on insert");
  ExpectFault(
      FaultKind::kBadArgument, [&] { index->Insert(std::string(21, 'a'), 0); }, "record 0");
  ExpectFault(
      FaultKind::kOpenFailed, [&] { IndexFile::Open(Path("missing.ntx"), options_); }, "missing");
}

TEST_F(IndexFileTest, OtherHandlesNoticeChangesAndRebuilds) {
  auto writer = IndexFile::Create(Path("shared.ntx"), CharDefinition(4), options_);
  auto reader = IndexFile::Open(Path("shared.ntx"), options_);
  uint64_t before = reader->change_counter();
  EXPECT_FALSE(reader->Reload());
  for (uint32_t r = 1; r <= 200; ++r) ASSERT_TRUE(writer->Insert(Pad(std::to_string(r), 4), r));
  EXPECT_GT(writer->change_counter(), before);
  EXPECT_FALSE(writer->Insert(Pad("1", 4), 1));  // nothing changed: counter stays
  uint64_t after = writer->change_counter();
  EXPECT_FALSE(writer->Insert(Pad("1", 4), 1));
  EXPECT_EQ(writer->change_counter(), after);

  EXPECT_TRUE(reader->Reload());
  EXPECT_EQ(reader->change_counter(), writer->change_counter());
  EXPECT_EQ(reader->entry_count(), 200u);
  EXPECT_TRUE(reader->SeekFirst("150"));
  // The second handle writes; the first picks the change up by itself
  // before its own next change, and nothing is lost.
  ASSERT_TRUE(reader->Erase(Pad("150", 4), 150));
  ASSERT_TRUE(writer->Insert(Pad("999", 4), 999));
  writer->Verify();
  EXPECT_EQ(writer->entry_count(), 200u);
  EXPECT_FALSE(writer->SeekFirst("150"));

  // A rebuild replaces the file; open handles switch to the new one.
  IndexBuilder builder(Path("shared.ntx"), CharDefinition(4), options_);
  builder.Add("NEW ", 7);
  builder.Finish().reset();
  EXPECT_TRUE(reader->Reload());
  EXPECT_EQ(reader->entry_count(), 1u);
  ASSERT_TRUE(reader->First());
  EXPECT_EQ(reader->recno(), 7u);
  ASSERT_TRUE(writer->Insert("MORE", 8));  // the writer notices the rebuild first
  EXPECT_TRUE(reader->Reload());
  EXPECT_EQ(reader->entry_count(), 2u);
}

// The state on disk between the start of an update and its flush, as a
// crash would leave it, is refused on opening; after the flush it opens.
TEST_F(IndexFileTest, InterruptedUpdateIsDetected) {
  options_.auto_flush = false;
  auto index = IndexFile::Create(Path("crash.ntx"), CharDefinition(4), options_);
  for (uint32_t r = 1; r <= 300; ++r) ASSERT_TRUE(index->Insert(Pad(std::to_string(r), 4), r));
  WriteFile(Path("copy.ntx"), ReadFile(Path("crash.ntx")));
  try {
    IndexFile::Open(Path("copy.ntx"), options_);
    ADD_FAILURE() << "opened an index left in the middle of an update";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kData);
    EXPECT_NE(std::string(f.what()).find("interrupted update"), std::string::npos) << f.what();
  }
  index->Flush();
  WriteFile(Path("copy.ntx"), ReadFile(Path("crash.ntx")));
  auto copy = IndexFile::Open(Path("copy.ntx"), options_);
  EXPECT_EQ(copy->entry_count(), 300u);
  copy->Verify();
}

TEST_F(IndexFileTest, GarbageAndDamagedHeadersAreRefused) {
  auto index = IndexFile::Create(Path("good.ntx"), CharDefinition(8), options_);
  for (uint32_t r = 1; r <= 500; ++r) ASSERT_TRUE(index->Insert(Pad(std::to_string(r * 7919 % 1000), 8), r));
  index.reset();
  const std::string good = ReadFile(Path("good.ntx"));
  ASSERT_EQ(good.size() % 512, 0u);

  auto reseal = [](std::string bytes) {
    size_t n = Load16(reinterpret_cast<const uint8_t*>(bytes.data()) + kKeyTextLengthOffset);
    uint32_t crc = Crc32c(reinterpret_cast<const uint8_t*>(bytes.data()), kIndexHeaderFixedSize + n);
    Store32(reinterpret_cast<uint8_t*>(bytes.data()) + kIndexHeaderFixedSize + n, crc);
    return bytes;
  };
  auto with = [&](size_t offset, uint32_t value, bool sealed) {
    std::string b = good;
    Store32(reinterpret_cast<uint8_t*>(b.data()) + offset, value);
    return sealed ? reseal(b) : b;
  };
  const uint32_t page_count = Load32(reinterpret_cast<const uint8_t*>(good.data()) + 28);
  std::mt19937 rng(5);
  std::string noise(2048, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"random bytes", noise},
      {"text file", "This is not an index.\r\n"},
      {"bad magic", "X" + good.substr(1)},
      {"flipped bit, checksum not matching", with(28, page_count ^ 4, false)},
      {"page size not a power of two", with(12, 1000, true)},
      {"key length zero", with(16, 0, true)},
      {"root beyond the file", with(24, 999999, true)},
      {"page count beyond the file", with(28, 999999, true)},
      {"free list out of range", with(32, 999999, true)},
      {"truncated", good.substr(0, good.size() - 512)},
      {"header only", good.substr(0, 512)},
  };
  for (const auto& [what, bytes] : cases) {
    WriteFile(Path("bad.ntx"), bytes);
    ExpectFault(
        FaultKind::kData, [&] { IndexFile::Open(Path("bad.ntx"), options_); }, what);
  }
}

// Character keys sort with accented letters beside their base letter, in
// files built entry by entry and in bulk alike; a partial seek matches the
// letters accents aside, an exact one the key's own bytes.
TEST_F(IndexFileTest, AccentedLettersSortAndSeekWithTheirBaseLetter) {
  const size_t kLen = 8;
  // CP437: \x9A U umlaut, \x8E A umlaut, \x90 E acute.
  const std::vector<std::string> in_order = {"ADAMS",
                                             "\x8E"
                                             "DAMS",
                                             "MULLER",
                                             "M\x9ALLER",
                                             "MULLINS",
                                             "NADEL",
                                             "REN\x90",
                                             "RENEE",
                                             "ZED"};
  std::vector<std::pair<std::string, uint32_t>> rows;
  for (size_t i = 0; i < in_order.size(); ++i) rows.emplace_back(Pad(in_order[i], kLen), static_cast<uint32_t>(i + 1));
  std::mt19937 rng(3);
  std::shuffle(rows.begin(), rows.end(), rng);
  auto by_insert = IndexFile::Create(Path("insert.ntx"), CharDefinition(kLen), options_);
  for (const auto& [k, r] : rows) ASSERT_TRUE(by_insert->Insert(k, r));
  size_t next = 0;
  auto bulk = IndexFile::BulkBuild(
      Path("bulk.ntx"), CharDefinition(kLen),
      [&](std::string* key, uint32_t* recno) {
        if (next == rows.size()) return false;
        *key = rows[next].first;
        *recno = rows[next++].second;
        return true;
      },
      options_);
  for (IndexFile* index : {by_insert.get(), bulk.get()}) {
    SCOPED_TRACE(index->path());
    EXPECT_EQ(index->collation(), KeyCollation::kCp437Letters);
    std::vector<uint32_t> order;
    for (bool on = index->First(); on; on = index->Next()) order.push_back(index->recno());
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    index->Verify();
    const SeekCase cases[] = {
        {"MUL", false, true, "MULLER", 3},
        {"M\x9AL", false, true, "MULLER", 3},  // typed with the accent: the same letters
        {"M\x9ALLER", true, true, "M\x9ALLER", 4},
        {"MULLI", false, true, "MULLINS", 5},
        {"\x8E", false, true, "ADAMS", 1},
        {"RENE", false, true, "REN\x90", 7},
        {"REN\x90", true, true, "REN\x90", 7},
        {"RENEE", false, true, "RENEE", 8},
        {"MUM", false, false, "NADEL", 6},
    };
    for (const SeekCase& c : cases) {
      SCOPED_TRACE(std::string("seek '") + c.key + "'" + (c.exact ? " exact" : ""));
      EXPECT_EQ(index->SeekFirst(c.key, c.exact), c.found);
      ASSERT_TRUE(index->on_entry());
      EXPECT_EQ(std::string(index->key()), Pad(c.lands_on, kLen));
      EXPECT_EQ(index->recno(), c.recno);
    }
  }
}

// A page changed on disk behind the file's back - one record number in a
// leaf, one byte of a key, a separator - no longer matches its checksum and
// is refused when read, instead of sending a seek to the wrong record.
TEST_F(IndexFileTest, PageChecksumCatchesAnyChangedByte) {
  auto index = IndexFile::Create(Path("good.ntx"), CharDefinition(8), options_);
  for (uint32_t r = 1; r <= 2000; ++r) ASSERT_TRUE(index->Insert(Pad(std::to_string(r), 8), r));
  index.reset();
  const std::string good = ReadFile(Path("good.ntx"));
  const uint32_t page_size = Load32(reinterpret_cast<const uint8_t*>(good.data()) + 12);
  const size_t kEntry = 12;
  const struct {
    const char* what;
    size_t offset;  // within page 1, a leaf
  } damages[] = {
      {"record number of the first entry", kPageHeaderSize + 8 + 3},
      {"last byte of a key", kPageHeaderSize + kEntry + 7},
      {"the checksum itself", kPageChecksumOffset},
      {"the count", 2},
      {"the unused end of the page", 511},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    ASSERT_EQ(good[page_size], kLeafPage);
    std::string bad = good;
    bad[page_size + d.offset] ^= 0x01;
    WriteFile(Path("bad.ntx"), bad);
    auto f = IndexFile::Open(Path("bad.ntx"), options_);
    try {
      f->SeekFirst(Pad("1", 8), true);
      ADD_FAILURE() << "read a damaged page; record " << f->recno();
    } catch (const RuntimeFault& fault) {
      EXPECT_EQ(fault.kind(), FaultKind::kData);
      EXPECT_NE(std::string(fault.what()).find("checksum mismatch in page 1"), std::string::npos) << fault.what();
    }
  }
}

// Damage inside tree pages passes the header check and must be caught when
// the pages are read: by a walk, a seek, a change or a full check.
TEST_F(IndexFileTest, DamagedPagesAreDetectedWhenRead) {
  options_.cache_pages = 4096;
  auto index = IndexFile::Create(Path("good.ntx"), CharDefinition(8), options_);
  for (uint32_t r = 1; r <= 2000; ++r) ASSERT_TRUE(index->Insert(Pad(std::to_string(r * 7919 % 5000), 8), r));
  index.reset();
  const std::string good = ReadFile(Path("good.ntx"));
  const uint8_t* g = reinterpret_cast<const uint8_t*>(good.data());
  const uint32_t root = Load32(g + 24);
  // Find one leaf and one inner page other than the root.
  uint32_t leaf = 0, inner = 0;
  for (uint32_t p = 1; p < good.size() / 512; ++p) {
    const uint8_t* page = g + size_t{p} * 512;
    // The leaf with the highest keys: it has a lower bound to break.
    if (page[0] == kLeafPage && Load16(page + 2) >= 3 &&
        (leaf == 0 || std::memcmp(page + kPageHeaderSize, g + size_t{leaf} * 512 + kPageHeaderSize, 12) > 0)) {
      leaf = p;
    }
    if (page[0] == kInnerPage && inner == 0 && p != root) inner = p;
  }
  ASSERT_NE(leaf, 0u);
  ASSERT_NE(inner, 0u);
  struct Damage {
    const char* what;
    uint32_t page;
    size_t offset;
    std::string bytes;
  };
  const size_t kEntry = 12;
  const Damage damages[] = {
      {"leaf type byte", leaf, 0, "\x07"},
      {"leaf level", leaf, 1, "\x03"},
      {"leaf count zero", leaf, 2, std::string("\0\0", 2)},
      {"leaf count too big", leaf, 2, "\xFF\x7F"},
      {"leaf keys out of order", leaf, kPageHeaderSize, "\xFF\xFF"},
      {"leaf first key below bound", leaf, kPageHeaderSize, std::string(8, '\0')},
      {"inner child out of range", inner, kPageHeaderSize, "\xFF\xFF\xFF\x00"},
      {"inner child pointing at the root (a cycle)", inner, kPageHeaderSize,
       std::string(reinterpret_cast<const char*>(g + 24), 4)},
      {"inner child pointing at itself", inner, kPageHeaderSize,
       std::string{static_cast<char>(inner & 0xFF), static_cast<char>(inner >> 8), 0, 0}},
      {"inner child pointing at the header", inner, kPageHeaderSize, std::string(4, '\0')},
      {"inner separators out of order", inner, kPageHeaderSize + 4 + kEntry + 4, "\x01"},
      {"root type", root, 0, "\x03"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::string bad = good;
    bad.replace(size_t{d.page} * 512 + d.offset, d.bytes.size(), d.bytes);
    // Sealed again, as a faulty writer would leave it: the structure checks
    // must catch what the checksum cannot.
    SealPage(reinterpret_cast<uint8_t*>(bad.data()) + size_t{d.page} * 512, 512);
    WriteFile(Path("bad.ntx"), bad);
    auto walk_all = [&] {
      auto f = IndexFile::Open(Path("bad.ntx"), options_);
      for (bool on = f->First(); on; on = f->Next()) {
      }
      for (bool on = f->Last(); on; on = f->Prev()) {
      }
      for (int k = 0; k < 5000; k += 7) f->SeekFirst(std::to_string(k));
      f->Verify();
    };
    ExpectFault(FaultKind::kData, walk_all, d.what);
    // Changes refuse damaged pages too, and leave the file marked for a
    // rebuild rather than half-updated.
    WriteFile(Path("bad.ntx"), bad);
    auto change_all = [&] {
      auto f = IndexFile::Open(Path("bad.ntx"), options_);
      for (uint32_t r = 1; r <= 2000; ++r) f->Erase(Pad(std::to_string(r * 7919 % 5000), 8), r);
    };
    ExpectFault(FaultKind::kData, change_all, d.what);
  }
}

TEST_F(IndexFileTest, ReadOnlyFileOpensForReading) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  auto index = IndexFile::Create(Path("ro.ntx"), CharDefinition(2), options_);
  ASSERT_TRUE(index->Insert("AB", 1));
  index.reset();
  ASSERT_EQ(::chmod(Path("ro.ntx").c_str(), 0444), 0);
  auto ro = IndexFile::Open(Path("ro.ntx"), options_);
  EXPECT_TRUE(ro->read_only());
  EXPECT_TRUE(ro->SeekFirst("A"));
  ExpectFault(
      FaultKind::kOther, [&] { ro->Insert("CD", 2); }, "insert into read-only");
}

}  // namespace
}  // namespace hal
