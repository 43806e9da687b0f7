// The contact indexes built together from one pass over the table, on a
// thread each, are byte for byte the files built one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::TempCwd;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts `text` into field `name` of `record`, cut to the field's width.
void Put(const DbfTable& table, std::string* record, const char* name, const std::string& text) {
  const DbfField& f = table.fields()[static_cast<size_t>(table.FieldIndex(name))];
  record->replace(f.offset, std::min<size_t>(text.size(), f.width), text.substr(0, f.width));
}

// `count` contacts whose keys repeat, differ only in case or accents, and
// come in no order, in many more records than one batch of the pass holds.
void FillContacts(uint32_t count) {
  testing::CreateContactTable();
  auto table = DbfTable::Open("NAME.DBF", {});
  const std::string lasts[] = {"Muller",
                               "M\x81ller",
                               "MULLER",
                               "Mullins",
                               "o'Brien",
                               "Zed",
                               "",
                               "\x8E"
                               "berg"};
  std::string records;
  uint64_t x = 88172645463325252ull;
  for (uint32_t i = 0; i < count; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    std::string record = table->BlankRecord();
    Put(*table, &record, "LAST", lasts[x % 8] + std::to_string(x % 97));
    Put(*table, &record, "FIRST", (x >> 8) % 3 == 0 ? "ann" : "Ann" + std::to_string((x >> 12) % 50));
    Put(*table, &record, "MI", std::string(1, static_cast<char>('a' + (x >> 20) % 26)));
    Put(*table, &record, "COMPANY", (x >> 24) % 4 == 0 ? "" : "Co " + std::to_string((x >> 28) % 400));
    Put(*table, &record, "ACCT", std::to_string((x >> 36) % 5000));
    records += record;
  }
  table->AppendRecords(records);
  table->Close();
}

TEST(ThreadedIndexBuildTest, TheContactIndexesBuiltTogetherMatchThoseBuiltOneAtATime) {
  TempCwd cwd;
  FillContacts(30000);
  const std::pair<const char*, const char*> keys[] = {
      {"LNAME", testing::kNameKey}, {"COMPANY", testing::kCompanyKey}, {"ACCT", testing::kAcctKey}};
  Runtime rt;
  WorkArea& area = rt.work_areas().current();
  WorkArea::UseOptions shared;
  shared.index_options.sync = false;
  area.Use("NAME.DBF", shared);
  std::vector<IndexSet::IndexRequest> together;
  for (const auto& [file, key] : keys) together.push_back({std::string("T_") + file, key});
  area.indexes().BuildIndexes(together, nullptr);
  for (const auto& [file, key] : keys) area.indexes().IndexOn(key, std::string("O_") + file);
  area.Close();
  for (const auto& [file, key] : keys) {
    const std::string built_together = FileBytes(std::string("T_") + file + ".ntx");
    const std::string built_alone = FileBytes(std::string("O_") + file + ".ntx");
    ASSERT_GT(built_alone.size(), size_t{4096}) << file;
    EXPECT_TRUE(built_together == built_alone) << file << " differs";
  }
}

}  // namespace
}  // namespace hal
