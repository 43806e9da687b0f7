// Damaged tables and memo files, and a disk that refuses writes: what the
// table layer reads of them, what it refuses to write, and that a refused
// write leaves the files byte for byte as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/core/memo_limit.h"
#include "runtime/core/open_failure.h"
#include "runtime/storage/dbf/dbf_header.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::DbfBytes;
using testing::FailingFileIo;
using testing::ParseFieldList;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

class DbfDamageTest : public ::testing::Test {
 protected:
  DbfTable::Options Opts(std::shared_ptr<FileIo> io = nullptr) {
    DbfTable::Options o;
    o.clock = &clock_;
    o.io = std::move(io);
    return o;
  }
  template <typename Fn>
  static std::pair<FaultKind, std::string> Thrown(Fn fn) {
    try {
      fn();
    } catch (const RuntimeFault& f) {
      return {f.kind(), f.description()};
    }
    return {FaultKind::kOther, "<nothing thrown>"};
  }

  TempDir dir_;
  FixedClock clock_{DayNumber(2026, 12, 22), 0};
};

// Three records of one four-letter field, as the fixture writes them.
std::string ThreeRecords() { return DbfBytes(ParseFieldList("NAME,C,4"), {" abcd", " efgh", "*ijkl"}); }

TEST_F(DbfDamageTest, TheRecordCountIsCheckedAgainstTheRecordsInTheFile) {
  // clang-format off
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    uint32_t count;      // records the table reads
    const char* damage_text;  // "" for a sound table
  } cases[] = {
      {"count lowered by another program", [](std::string& b) { b[4] = 1; }, 1,
       "T.DBF is damaged: the file holds 3 records but its header counts 1"},
      {"count of zero over records", [](std::string& b) { b[4] = 0; }, 0,
       "T.DBF is damaged: the file holds 3 records but its header counts 0"},
      {"count raised past the file", [](std::string& b) { b[4] = 5; }, 3,
       "T.DBF is damaged: its header counts 5 records but the file holds 3"},
      // An append that was cut off between its record and its count.
      {"uncounted record of an unfinished append", [](std::string& b) { b[4] = 2; b[DbfHeader::kAppendFlagOffset] = 1; }, 2, ""},
      {"half a record past the count", [](std::string& b) { b.pop_back(); b += " mn"; }, 3, ""},
      {"noise after the end mark", [](std::string& b) { b += "xxxxxxxxxx"; }, 3, ""},
      {"no end mark", [](std::string& b) { b.pop_back(); }, 3, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = ThreeRecords();
    c.damage(bytes);
    WriteFileBytes(dir_.File("T.DBF"), bytes);
    auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
    EXPECT_EQ(t->record_count(), c.count);
    EXPECT_EQ(t->damage(), c.damage_text);
    EXPECT_EQ(t->read_only(), *c.damage_text != '\0');
    std::string rec = t->BlankRecord();
    if (*c.damage_text != '\0') {
      // Nothing is written, least of all over the records the count leaves out.
      auto [kind, text] = Thrown([&] { t->AppendRecord(rec); });
      EXPECT_EQ(kind, FaultKind::kData);
      EXPECT_EQ(text, std::string(c.damage_text) + "; it is open for reading only");
      t.reset();
      EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")), bytes);
    } else {
      EXPECT_EQ(t->AppendRecord(rec), c.count + 1);
    }
  }
}

TEST_F(DbfDamageTest, RecordsAnotherProgramLeftUncountedAreNeverOverwrittenByAnOpenTable) {
  WriteFileBytes(dir_.File("T.DBF"), ThreeRecords());
  auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
  // Another program lowers the count while the table is open.
  std::string bytes = ReadFileBytes(dir_.File("T.DBF"));
  bytes[4] = 2;
  WriteFileBytes(dir_.File("T.DBF"), bytes);
  EXPECT_EQ(Thrown([&] { t->AppendRecord(t->BlankRecord()); }).first, FaultKind::kData);
  EXPECT_TRUE(t->read_only());
  t.reset();
  EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")), bytes);
}

// Walks the failure across every write of an append, a record write and a
// memo text, on a disk that is full (only growing a file fails) and on one
// that fails every call: the files are byte for byte as before whenever the
// fault says nothing was written, and a table that could not be put back
// says so and takes no more writes.
TEST_F(DbfDamageTest, ARefusedWriteLeavesTheFilesAsTheyWere) {
  const auto fields = ParseFieldList("NAME,C,4:NOTES,M");
  for (FailingFileIo::Mode mode : {FailingFileIo::Mode::kGrowth, FailingFileIo::Mode::kEveryCall}) {
    for (const char* operation : {"append", "write", "memo"}) {
      for (int fail_at = 0;; ++fail_at) {
        SCOPED_TRACE(std::string(operation) +
                     (mode == FailingFileIo::Mode::kGrowth ? " on a full disk" : " on a bad disk") +
                     ", failing at call " + std::to_string(fail_at));
        DbfTable::Create(dir_.File("T.DBF"), fields, Opts());
        {
          auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
          std::string rec = t->BlankRecord();
          ASSERT_TRUE(t->SetField(&rec, 0, Value::Chars("abcd")));
          ASSERT_TRUE(t->SetField(&rec, 1, Value::Memo("first memo")));
          t->AppendRecord(rec);
        }
        const std::string table_before = ReadFileBytes(dir_.File("T.DBF"));
        const std::string memo_before = ReadFileBytes(dir_.File("T.DBT"));
        auto io = std::make_shared<FailingFileIo>(fail_at, mode);
        bool failed = false;
        std::string text;
        {
          auto t = DbfTable::Open(dir_.File("T.DBF"), Opts(io));
          ASSERT_TRUE(t->LockRecord(1));
          std::string rec;
          t->ReadRecord(1, &rec);
          ASSERT_TRUE(t->SetField(&rec, 0, Value::Chars("wxyz")));
          try {
            if (std::string(operation) == "append") t->AppendRecord(rec);
            if (std::string(operation) == "write") t->WriteRecord(1, rec);
            if (std::string(operation) == "memo") t->SetField(&rec, 1, Value::Memo(std::string(2000, 'm')));
          } catch (const RuntimeFault& f) {
            failed = true;
            text = f.description();
          }
          if (failed && text.find("could not be put back") != std::string::npos) {
            EXPECT_EQ(mode, FailingFileIo::Mode::kEveryCall) << "a full disk can always be undone";
            EXPECT_TRUE(t->read_only());
            continue;
          }
        }
        if (!failed) break;
        EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")), table_before) << text;
        EXPECT_EQ(ReadFileBytes(dir_.File("T.DBT")), memo_before) << text;
        EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
        auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
        EXPECT_EQ(t->damage(), "");
        EXPECT_EQ(t->record_count(), 1u);
        ASSERT_LT(fail_at, 50) << "never succeeded";
      }
    }
  }
}

// An append after appends of the same open: in exclusive use it relies on
// what the open's own last append left (the length, the end mark, the
// header) rather than reading it back, and a batch goes out from the
// caller's buffer with its end mark written apart. A refusal at any of its
// writes still leaves the file as the earlier appends left it, and the next
// append after it makes a sound table.
TEST_F(DbfDamageTest, ARefusedAppendAfterEarlierOnesOfTheSameOpenLeavesTheirFile) {
  const auto fields = ParseFieldList("NAME,C,59");
  const struct {
    const char* what;
    bool exclusive;
    uint32_t records;  // per append; 1200 of 60 bytes go out from the caller's buffer
    DbfTable::SyncMode sync;
  } cases[] = {
      {"shared, one record", false, 1, DbfTable::SyncMode::kEveryWrite},
      {"exclusive, one record", true, 1, DbfTable::SyncMode::kEveryWrite},
      {"exclusive, a batch", true, 1200, DbfTable::SyncMode::kDeferred},
  };
  for (const auto& c : cases) {
    for (FailingFileIo::Mode mode : {FailingFileIo::Mode::kGrowth, FailingFileIo::Mode::kEveryCall}) {
      for (int fail_at = 0;; ++fail_at) {
        SCOPED_TRACE(std::string(c.what) +
                     (mode == FailingFileIo::Mode::kGrowth ? " on a full disk" : " on a bad disk") +
                     ", failing at call " + std::to_string(fail_at));
        ASSERT_LT(fail_at, 50) << "never succeeded";
        DbfTable::Create(dir_.File("T.DBF"), fields, Opts());
        auto io = std::make_shared<FailingFileIo>(-1, mode);
        DbfTable::Options o = Opts(io);
        o.exclusive = c.exclusive;
        o.sync = c.sync;
        auto t = DbfTable::Open(dir_.File("T.DBF"), o);
        std::string batch;
        for (uint32_t i = 0; i < c.records; ++i) {
          std::string rec = t->BlankRecord();
          ASSERT_TRUE(t->SetField(&rec, 0, Value::Chars("record " + std::to_string(i))));
          batch += rec;
        }
        ASSERT_EQ(t->AppendRecords(batch), 1u);
        ASSERT_EQ(t->AppendRecords(batch), c.records + 1);
        t->Flush();
        const std::string before = ReadFileBytes(dir_.File("T.DBF"));
        io->Reset(fail_at);
        std::string text;
        try {
          t->AppendRecords(batch);
        } catch (const RuntimeFault& f) {
          text = f.description();
        }
        if (text.empty()) break;
        if (text.find("could not be put back") != std::string::npos) {
          EXPECT_EQ(mode, FailingFileIo::Mode::kEveryCall) << "a full disk can always be undone";
          EXPECT_TRUE(t->read_only());
          continue;
        }
        EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")), before) << text;
        io->Reset(-1);
        EXPECT_EQ(t->AppendRecords(batch), 2 * c.records + 1) << text;
        t.reset();
        auto reopened = DbfTable::Open(dir_.File("T.DBF"), Opts());
        EXPECT_EQ(reopened->damage(), "");
        EXPECT_EQ(reopened->record_count(), 3 * c.records);
        const std::string after = ReadFileBytes(dir_.File("T.DBF"));
        EXPECT_EQ(after.size(), before.size() + batch.size());
        EXPECT_EQ(after.substr(before.size() - 1), batch + "\x1A");
      }
    }
  }
}

TEST_F(DbfDamageTest, DamagedMemosReadAsFarAsTheyCanAndAreBounded) {
  DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("NOTES,M"), Opts());
  {
    auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
    std::string rec = t->BlankRecord();
    ASSERT_TRUE(t->SetField(&rec, 0, Value::Memo("a short memo")));
    t->AppendRecord(rec);
    rec = t->BlankRecord();
    ASSERT_TRUE(t->SetField(&rec, 0, Value::Memo(std::string(1000, 'x'))));
    t->AppendRecord(rec);
    EXPECT_EQ(Thrown([&] { t->SetField(&rec, 0, Value::Memo(std::string(kMaxMemoLength + 1, 'y'))); }).first,
              FaultKind::kBadArgument);
  }
  std::string memo = ReadFileBytes(dir_.File("T.DBT"));
  // The memo file cut in the middle of the second text (blocks 2 and 3).
  WriteFileBytes(dir_.File("T.DBT"), memo.substr(0, 1024 + 600));
  {
    auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
    std::string rec;
    t->ReadRecord(1, &rec);
    EXPECT_EQ(t->GetField(rec, 0).text(), "a short memo");
    EXPECT_EQ(t->MemoDamage(rec, 0), "");
    t->ReadRecord(2, &rec);
    EXPECT_EQ(t->GetField(rec, 0).text(), std::string(600, 'x'));
    EXPECT_EQ(t->MemoDamage(rec, 0), "the memo at block 2 of T.DBT has no end mark");
  }
  // A text without an end mark longer than the longest memo is cut there.
  memo.resize(1024);
  memo += std::string(kMaxMemoLength + 5000, 'z');
  WriteFileBytes(dir_.File("T.DBT"), memo);
  {
    auto t = DbfTable::Open(dir_.File("T.DBF"), Opts());
    std::string rec;
    t->ReadRecord(2, &rec);
    EXPECT_EQ(t->GetField(rec, 0).text().size(), kMaxMemoLength);
    EXPECT_NE(t->MemoDamage(rec, 0).find("longer than 65535 characters"), std::string::npos);
  }
  // Compacting the memo file would keep only what can be read: refused.
  const std::string table = ReadFileBytes(dir_.File("T.DBF"));
  DbfTable::Options exclusive = Opts();
  exclusive.exclusive = true;
  auto t = DbfTable::Open(dir_.File("T.DBF"), exclusive);
  auto [kind, text] = Thrown([&] { t->Pack(true); });
  EXPECT_EQ(kind, FaultKind::kData);
  EXPECT_NE(text.find("the memo file cannot be compacted until it is repaired"), std::string::npos) << text;
  t.reset();
  EXPECT_EQ(ReadFileBytes(dir_.File("T.DBF")), table);
  EXPECT_EQ(ReadFileBytes(dir_.File("T.DBT")), memo);
}

TEST_F(DbfDamageTest, OpenFailuresTellTheirCause) {
  DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("NOTES,M"), Opts());
  // clang-format off
  struct Case {
    const char* what;
    std::function<void()> damage;
    int error;
    const char* cause;
  } cases[] = {
      {"no table", [&] { ::unlink(dir_.File("T.DBF").c_str()); }, ENOENT, "it does not exist"},
      {"a directory by the name", [&] { ::unlink(dir_.File("T.DBF").c_str()); ::mkdir(dir_.File("T.DBF").c_str(), 0755); },
       EISDIR, "Is a directory"},
      {"a damaged header", [&] { std::string b = ReadFileBytes(dir_.File("T.DBF")); b[8] = 40; WriteFileBytes(dir_.File("T.DBF"), b); },
       EILSEQ, "the header is damaged"},
      {"a foreign file", [&] { WriteFileBytes(dir_.File("T.DBF"), std::string(600, 'x')); }, EILSEQ,
       "it is not a dBase III table"},
      {"no memo file", [&] { ::unlink(dir_.File("T.DBT").c_str()); }, ENOENT, "the memo file T.DBT is missing"},
      {"an empty memo file", [&] { WriteFileBytes(dir_.File("T.DBT"), ""); }, EILSEQ, "the memo file T.DBT is empty"},
      {"a memo file cut in its header", [&] { WriteFileBytes(dir_.File("T.DBT"), "ab"); }, EILSEQ,
       "the memo file T.DBT is damaged"},
  };
  // clang-format on
  const std::string table = ReadFileBytes(dir_.File("T.DBF"));
  const std::string memo = ReadFileBytes(dir_.File("T.DBT"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::rmdir(dir_.File("T.DBF").c_str());
    WriteFileBytes(dir_.File("T.DBF"), table);
    WriteFileBytes(dir_.File("T.DBT"), memo);
    c.damage();
    try {
      DbfTable::Open(dir_.File("T.DBF"), Opts());
      ADD_FAILURE() << "opened";
    } catch (const OpenFailure& f) {
      EXPECT_EQ(f.error(), c.error);
      EXPECT_EQ(f.cause(), c.cause);
    }
  }
}

TEST_F(DbfDamageTest, APermissionFailureNamesItsCause) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not hold for root";
  DbfTable::Create(dir_.File("T.DBF"), ParseFieldList("NAME,C,4"), Opts());
  ::chmod(dir_.File("T.DBF").c_str(), 0444);
  try {
    DbfTable::Open(dir_.File("T.DBF"), Opts());
    ADD_FAILURE() << "opened";
  } catch (const OpenFailure& f) {
    EXPECT_EQ(f.error(), EACCES);
    EXPECT_EQ(f.cause(), "Permission denied");
    EXPECT_EQ(f.description(), "Cannot open T.DBF: Permission denied");
  }
}

}  // namespace
}  // namespace hal
