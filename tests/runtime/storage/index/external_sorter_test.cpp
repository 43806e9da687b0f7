/*
 * Checks the external sorter against std::sort on generated fixed-size records, both in memory and
 * with runs spilled to disk and merged. SortAndCompare drives the sorter in the order it is used:
 * Add for each record, Finish once, then Next until it returns false. The tests vary record size,
 * value spread, memory and fan-in. Each has its own directory, which must be empty again at the
 * end.
 */
#include "runtime/storage/index/external_sorter.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/cp437_collation.h"

namespace hal {
namespace {

class ExternalSorterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sorter_test.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // The sorters are local to SortAndCompare and already destroyed here, so any file still
    // present is a run that was not removed.
    EXPECT_EQ(FilesInDir(), 0) << "temporary runs left behind";
    ::rmdir(dir_.c_str());
  }
  int FilesInDir() const {
    int n = 0;
    DIR* d = ::opendir(dir_.c_str());
    while (dirent* e = ::readdir(d)) {
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++n;
    }
    ::closedir(d);
    return n;
  }

  // Sorts `records` with the sorter and checks the output against std::sort
  // (under the collation for the first options.collated_prefix bytes).
  void SortAndCompare(std::vector<std::string> records, size_t size, ExternalSorterOptions options,
                      size_t expect_min_runs) {
    options.temp_dir = dir_;
    ExternalSorter sorter(size, options);
    for (const std::string& r : records) sorter.Add(r.data());
    sorter.Finish();
    // Keeps a test meant to spill from passing without ever having left memory.
    EXPECT_GE(sorter.runs_written(), expect_min_runs);
    const size_t collated = options.collated_prefix;
    std::sort(records.begin(), records.end(), [collated](const std::string& a, const std::string& b) {
      const auto* x = reinterpret_cast<const uint8_t*>(a.data());
      const auto* y = reinterpret_cast<const uint8_t*>(b.data());
      const int c = Cp437CollatedCompare(x, y, collated);
      // Bytes after the collated prefix decide ties. std::string compares them as unsigned, so
      // 0x80 sorts after 0x7F.
      return c != 0 ? c < 0 : a.substr(collated) < b.substr(collated);
    });
    const uint8_t* rec;
    size_t i = 0;
    while (sorter.Next(&rec)) {
      ASSERT_LT(i, records.size());
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(rec), size), records[i]) << "at " << i;
      ++i;
    }
    EXPECT_EQ(i, records.size());
    // Asking again after the end must still report the end.
    EXPECT_FALSE(sorter.Next(&rec));
  }

  std::string dir_;
};

// The fixed seed makes a failure repeatable. An alphabet of 256 uses all byte values, a smaller
// one counts up from 'A': 3 gives A, B and C.
std::vector<std::string> RandomRecords(size_t n, size_t size, int alphabet, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, alphabet - 1);
  std::vector<std::string> out(n, std::string(size, '\0'));
  for (auto& r : out) {
    for (char& c : r) c = static_cast<char>(alphabet == 256 ? byte(rng) : 'A' + byte(rng));
  }
  return out;
}

TEST_F(ExternalSorterTest, InMemoryWhenItFits) { SortAndCompare(RandomRecords(5000, 12, 256, 1), 12, {}, 0); }

TEST_F(ExternalSorterTest, SpillsAndMergesInSeveralPasses) {
  ExternalSorterOptions o;
  o.memory_bytes = 1;  // the smallest run: 1024 records
  // 20000 records make 19 full runs and one of 544; a single merge of at most three cannot take
  // all 20.
  o.max_fan_in = 3;    // forces intermediate merge passes
  // Few distinct bytes: many equal prefixes and whole duplicates.
  SortAndCompare(RandomRecords(20000, 11, 3, 2), 11, o, 20);
}

TEST_F(ExternalSorterTest, ShortRecordsAndEdgeInputs) {
  ExternalSorterOptions o;
  o.memory_bytes = 1;
  SortAndCompare(RandomRecords(3000, 1, 256, 3), 1, o, 2);
  SortAndCompare({}, 8, o, 0);
  // Whole runs of equal records: the merge must return all 2500, not collapse them.
  SortAndCompare(std::vector<std::string>(2500, "same"), 4, o, 2);
}

// Index entries of character keys: the key under the letter collation
// (accented letters beside their base letter), then the record number.
TEST_F(ExternalSorterTest, CollatedKeysInMemoryAndMerged) {
  const char letters[] = {'M', 'U', 'L', '\x9A', '\x81', 'u', ' ', '\x90', 'E'};
  std::mt19937 rng(7);
  for (size_t key_length : {3u, 8u, 20u}) {
    SCOPED_TRACE(key_length);
    std::vector<std::string> records(6000, std::string(key_length + 4, '\0'));
    for (auto& r : records) {
      // Nine letters give only 729 different keys of length 3, so among 6000 records many share a
      // key and the last four bytes decide their order.
      for (size_t i = 0; i < key_length; ++i) r[i] = letters[rng() % sizeof letters];
      for (size_t i = key_length; i < r.size(); ++i) r[i] = static_cast<char>(rng() % 4);
    }
    ExternalSorterOptions o;
    o.collated_prefix = key_length;
    SortAndCompare(records, key_length + 4, o, 0);
    // Now 6000 records need six runs of up to 1024, above the five demanded, so the merge has to
    // apply the collation too.
    o.memory_bytes = 1;
    SortAndCompare(records, key_length + 4, o, 5);
  }
}

}  // namespace
}  // namespace hal
