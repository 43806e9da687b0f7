// Table headers as other writers leave them and as ours go out again: the
// code-page mark, floating-point fields, character fields wider than 255,
// and the one limit on the number of fields.
#include "runtime/storage/dbf/dbf_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::DbfBytes;
using testing::ParseFieldList;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

DbfTable::Options Exclusive() {
  DbfTable::Options o;
  o.exclusive = true;
  return o;
}

TEST(DbfHeaderTest, TheCodePageMarkIsWrittenByCreateAndPackAndAnyIsRead) {
  TempDir dir;
  const std::string path = dir.File("T.DBF");
  DbfTable::Create(path, ParseFieldList("NAME,C,4"), {});
  EXPECT_EQ(ReadFileBytes(path)[DbfHeader::kCodePageOffset], 0x01);
  std::string bytes = DbfBytes(ParseFieldList("NAME,C,4"), {" abcd", "*efgh"});
  for (char mark : {'\x00', '\x57', '\xC8'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(mark)));
    bytes[DbfHeader::kCodePageOffset] = mark;
    WriteFileBytes(path, bytes);
    auto t = DbfTable::Open(path, Exclusive());
    EXPECT_EQ(t->record_count(), 2u);
    t->Pack(false);
    t.reset();
    EXPECT_EQ(ReadFileBytes(path)[DbfHeader::kCodePageOffset], 0x01);
  }
}

TEST(DbfHeaderTest, FloatFieldsAndWideCharacterFieldsKeepTheirFormThroughAPack) {
  TempDir dir;
  const std::string path = dir.File("T.DBF");
  // NAME C(300): 300 = 44 + 256 * 1, the high byte in the decimals byte.
  std::vector<DbfField> fields = ParseFieldList("NAME,C,44:AMT,N,8,2");
  const std::string wide(300, 'w');
  // The fixture's header for C(44), then made C(300) and F, with the records.
  std::string bytes = DbfBytes(fields, {});
  bytes.resize(32 + 32 * 2 + 1);
  bytes[4] = 2;                                         // records
  bytes[32 + 17] = 1;                                   // NAME: width 44 + 256
  bytes[64 + 11] = 'F';                                 // AMT: a floating-point field
  bytes[10] = static_cast<char>((1 + 300 + 8) & 0xFF);  // record length 309
  bytes[11] = static_cast<char>((1 + 300 + 8) >> 8);
  bytes += " " + wide + "   12.50";
  bytes += "*" + std::string(300, 'v') + "    1.00";
  bytes += '\x1A';
  WriteFileBytes(path, bytes);

  auto t = DbfTable::Open(path, Exclusive());
  ASSERT_EQ(t->fields()[0].width, 300);
  EXPECT_EQ(t->fields()[1].type, 'N');
  std::string rec;
  t->ReadRecord(1, &rec);
  EXPECT_EQ(t->GetField(rec, 0).text(), wide);
  EXPECT_EQ(t->GetField(rec, 1).number(), 12.5);
  EXPECT_EQ(t->Pack(false), 1u);
  t.reset();

  const std::string packed = ReadFileBytes(path);
  EXPECT_EQ(packed[32 + 16], 44);
  EXPECT_EQ(packed[32 + 17], 1);
  EXPECT_EQ(packed[64 + 11], 'F');
  EXPECT_EQ(packed[64 + 17], 2);
  t = DbfTable::Open(path, Exclusive());
  t->ReadRecord(1, &rec);
  EXPECT_EQ(t->GetField(rec, 0).text(), wide);
}

TEST(DbfHeaderTest, NoiseInTheDecimalsOfANarrowCharacterFieldIsNotAWidth) {
  TempDir dir;
  const std::string path = dir.File("T.DBF");
  std::string bytes = DbfBytes(ParseFieldList("NAME,C,4"), {" abcd"});
  bytes[32 + 17] = 3;  // 4 + 3 * 256 would not fit the record length of 5
  WriteFileBytes(path, bytes);
  auto t = DbfTable::Open(path, {});
  EXPECT_EQ(t->fields()[0].width, 4);
}

// A list of `n` one-character fields F1 .. Fn.
std::vector<DbfField> ManyFields(size_t n) {
  std::vector<DbfField> fields;
  for (size_t i = 1; i <= n; ++i) fields.push_back(DbfField{std::string("F").append(std::to_string(i)), 'C', 1, 0, 0});
  return fields;
}

TEST(DbfHeaderTest, CreatingAndOpeningShareOneLimitOnTheFieldCount) {
  TempDir dir;
  const std::string path = dir.File("T.DBF");
  DbfTable::Create(path, ManyFields(DbfField::kMaxCount), {});
  EXPECT_EQ(DbfTable::Open(path, {})->field_count(), static_cast<int>(DbfField::kMaxCount));
  const std::string before = ReadFileBytes(path);
  for (size_t n : {DbfField::kMaxCount + 1, size_t{2046}, size_t{2047}, size_t{3000}}) {
    SCOPED_TRACE(n);
    try {
      DbfTable::Create(path, ManyFields(n), {});
      ADD_FAILURE() << "created";
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind(), FaultKind::kBadArgument);
      EXPECT_EQ(f.description(), "A table can have at most 1024 fields, not " + std::to_string(n));
    }
    EXPECT_EQ(ReadFileBytes(path), before);
  }
}

}  // namespace
}  // namespace hal
