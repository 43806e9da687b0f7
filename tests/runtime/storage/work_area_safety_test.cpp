// Data safety of the work areas: a writer killed during appends with every
// index open, PACK and ZAP cut off by a full disk at every write, and index
// files that cannot be trusted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/index/index_file.h"
#include "runtime/storage/index/index_format.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::AddContact;
using testing::CheckIndexes;
using testing::Contact;
using testing::FailingFileIo;
using testing::TempCwd;

Contact Person(int i) {
  std::string n = std::to_string(i);
  return {"Last" + n, "First" + n, "M", "Company" + n, "A" + n, "MA"};
}

// A contact table with `n` records and its three indexes, in the current
// directory; every third record marked deleted when `mark`.
void MakeTable(int n, bool mark) {
  Runtime rt;
  testing::CreateContactTable();
  WorkArea& a = rt.work_areas().current();
  a.Use("NAME");
  for (int i = 1; i <= n; ++i) {
    AddContact(a, Person(i));
    if (mark && i % 3 == 0) a.changes().Delete();
  }
  testing::IndexContacts(a);
}

TEST(WorkAreaSafetyTest, AKilledWriterLeavesTableAndIndexesUsable) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempCwd cwd;
    MakeTable(3, false);
    // A user who has the table open all along, and must find the indexes
    // sound (or mend them) when it next moves.
    Runtime watcher_rt;
    WorkArea& watcher = watcher_rt.work_areas().current();
    ASSERT_TRUE(watcher.Use("NAME"));
    watcher.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      Runtime rt;
      WorkArea& a = rt.work_areas().current();
      a.Use("NAME");
      a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
      for (int i = 4;; ++i) {
        if (AddContact(a, Person(i)) == 0) ::_exit(3);
        uint32_t done = a.recno();
        // A key change right after: its entries move in the company index.
        if (!a.changes().Replace("COMPANY", Value::Chars("Moved" + std::to_string(i)))) ::_exit(4);
        if (::write(fds[1], &done, sizeof done) != sizeof done) ::_exit(2);
      }
    }
    ::close(fds[1]);
    ::usleep(2000 + rng() % 40000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    uint32_t last_returned = 3, r;
    while (::read(fds[0], &r, sizeof r) == sizeof r) last_returned = r;
    ::close(fds[0]);

    watcher.indexes().SetOrder(2);
    ASSERT_NO_THROW(watcher.GoTop());
    EXPECT_EQ(CheckIndexes(watcher_rt, watcher), "");
    ASSERT_GE(watcher.LastRec(), last_returned);
    watcher.Close();

    Runtime rt;
    WorkArea& a = rt.work_areas().current();
    ASSERT_TRUE(a.Use("NAME"));
    ASSERT_NO_THROW(a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"}));
    ASSERT_GE(a.LastRec(), last_returned);
    for (uint32_t k = 1; k <= last_returned; ++k) {
      a.Goto(k);
      ASSERT_EQ(a.GetField("LAST").text().substr(0, 4 + std::to_string(k).size()), "Last" + std::to_string(k));
    }
    EXPECT_EQ(CheckIndexes(rt, a), "");
    // And the table goes on taking records.
    EXPECT_NE(AddContact(a, Person(9999)), 0u);
    EXPECT_EQ(CheckIndexes(rt, a), "");
  }
}

TEST(WorkAreaSafetyTest, PackOrZapCutOffLeavesTheTableAsItWas) {
  for (bool zap : {false, true}) {
    for (int fail_at = 0;; ++fail_at) {
      SCOPED_TRACE(std::string(zap ? "ZAP" : "PACK") + " failing at call " + std::to_string(fail_at));
      TempCwd cwd;
      MakeTable(12, true);
      Runtime rt;
      WorkArea& a = rt.work_areas().current();
      WorkArea::UseOptions o;
      o.exclusive = true;
      auto io = std::make_shared<FailingFileIo>(fail_at);
      o.io = io;
      ASSERT_TRUE(a.Use("NAME", o));
      a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
      bool failed = false;
      try {
        zap ? a.table_commands().Zap() : a.table_commands().Pack();
      } catch (const RuntimeFault&) {
        failed = true;
      }
      try {
        a.Close();
      } catch (const RuntimeFault&) {
      }
      ASSERT_TRUE(a.Use("NAME"));
      a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
      EXPECT_EQ(CheckIndexes(rt, a), "");
      if (!failed) {
        EXPECT_EQ(a.LastRec(), zap ? 0u : 8u);
        break;
      }
      // A failure past the point where the new files are committed is
      // finished on the next open: the whole new table, never a mixture.
      if (a.LastRec() != 12u) {
        EXPECT_EQ(a.LastRec(), zap ? 0u : 8u);
        EXPECT_EQ(a.cursor().Count("DELETED()"), 0u);
        continue;
      }
      EXPECT_EQ(a.cursor().Count("DELETED()"), 4u);
      a.Goto(12);
      EXPECT_EQ(a.GetField("ACCT").text().substr(0, 3), "A12");
      ASSERT_LT(fail_at, 200) << "never succeeded";
    }
  }
}

// A disk that fails at every point of an add with the indexes open: either
// nothing is added and the fault says so, or the record is added and, when
// an index could not take it, the notice says the record is saved and the
// index is rebuilt at the next open - which it is.
TEST(WorkAreaSafetyTest, AnAddCutOffByTheDiskIsReportedAsWhatHappened) {
  bool saved_with_notice = false;
  for (int fail_at = 0;; ++fail_at) {
    SCOPED_TRACE("failing at call " + std::to_string(fail_at));
    TempCwd cwd;
    MakeTable(3, false);
    const std::string before = TempCwd::ReadFile("NAME.DBF");
    bool added = false;
    std::string notice;
    {
      Runtime rt;
      rt.work_areas().set_file_io(std::make_shared<FailingFileIo>(fail_at));
      WorkArea& a = rt.work_areas().current();
      ASSERT_TRUE(a.Use("NAME"));
      a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
      try {
        added = AddContact(a, Person(4)) != 0;
        notice = a.indexes().TakeWriteNotice();
      } catch (const RuntimeFault& f) {
        if (std::string(f.what()).find("could not be put back") != std::string::npos) continue;
        EXPECT_EQ(a.LastRec(), 3u) << f.what();
      }
      try {
        a.Close();
      } catch (const RuntimeFault&) {
      }
    }
    Runtime rt;
    WorkArea& a = rt.work_areas().current();
    ASSERT_TRUE(a.Use("NAME"));
    a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
    EXPECT_EQ(CheckIndexes(rt, a), "");
    if (!added) {
      EXPECT_EQ(TempCwd::ReadFile("NAME.DBF"), before);
      continue;
    }
    EXPECT_EQ(a.LastRec(), 4u);
    if (!notice.empty()) {
      saved_with_notice = true;
      EXPECT_NE(notice.find("Record 4 of NAME.DBF is saved, but its index could not be written"), std::string::npos)
          << notice;
      continue;
    }
    break;  // the first add the disk let through whole
  }
  EXPECT_TRUE(saved_with_notice);
}

// Rewrites the header of an index file through `change`.
void EditIndexHeader(const std::string& path, const std::function<void(IndexHeader*)>& change) {
  std::string bytes = TempCwd::ReadFile(path);
  IndexHeader h;
  ASSERT_EQ(DecodeIndexHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &h), "");
  change(&h);
  EncodeIndexHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
  TempCwd::WriteFile(path, bytes);
}

// A header of the older format (version 1: no page checksums, the key text
// at offset 58, sealed with CRC-32), as earlier builds of the program wrote.
std::string OldFormatHeader(const std::string& key_text, uint32_t key_length) {
  std::string b(4096, '\0');
  auto* p = reinterpret_cast<uint8_t*>(b.data());
  std::memcpy(p, kIndexMagic, 8);
  Store16(p + 8, 1);
  Store32(p + 12, 4096);
  Store32(p + 16, key_length);
  p[20] = 'C';
  p[22] = 1;
  Store32(p + 28, 1);
  Store16(p + 56, static_cast<uint16_t>(key_text.size()));
  std::memcpy(p + 58, key_text.data(), key_text.size());
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < 58 + key_text.size(); ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  Store32(p + 58 + key_text.size(), c ^ 0xFFFFFFFFu);
  return b;
}

// Changes the last name of record `recno` in NAME.DBF's bytes, as another
// program that knows nothing of the indexes would.
void RenameBehindTheIndexes(uint32_t recno, const std::string& last) {
  auto t = DbfTable::Open("NAME.DBF", {});
  std::string r;
  t->ReadRecord(recno, &r);
  t->SetField(&r, t->FieldIndex("LAST"), Value::Chars(last));
  ASSERT_TRUE(t->LockRecord(recno));
  t->WriteRecord(recno, r);
}

// Every kind of untrustworthy LNAME.ntx, opened twice: by a caller that does
// not know the file's key (rebuilt from the key stored in it, or reported
// naming the file when that key cannot be read or is refused) and by one
// that does, as the program does for its own indexes (always rebuilt, on
// the expected key).
TEST(WorkAreaSafetyTest, IndexesThatCannotBeTrustedAreRebuiltOrReported) {
  // clang-format off
  struct Case {
    const char* what;
    std::function<void()> damage;
    bool rebuilt;           // without knowing the key; else reported with RuntimeFault(kData), the file left alone
    const char* stored_key;  // the key it is rebuilt on without knowing it (nullptr: the name key)
  } cases[] = {
      {"garbage from the first byte",
       [] { TempCwd::WriteFile("LNAME.ntx", std::string(9000, '\x5a')); }, false, nullptr},
      {"an empty file", [] { TempCwd::WriteFile("LNAME.ntx", ""); }, false, nullptr},
      {"bad magic number", [] {
         std::string b = TempCwd::ReadFile("LNAME.ntx");
         b[0] = 'X';
         TempCwd::WriteFile("LNAME.ntx", b);
       }, false, nullptr},
      {"left in the middle of an update",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->clean = false; }); }, true, nullptr},
      {"cut short", [] {
         std::string b = TempCwd::ReadFile("LNAME.ntx");
         TempCwd::WriteFile("LNAME.ntx", b.substr(0, b.size() / 2 + 100));
       }, true, nullptr},
      {"garbage in the tree pages", [] {
         std::string b = TempCwd::ReadFile("LNAME.ntx");
         for (size_t i = 4096; i < b.size(); ++i) b[i] = static_cast<char>(i * 7);
         TempCwd::WriteFile("LNAME.ntx", b);
       }, true, nullptr},
      {"one record number changed in a leaf", [] {
         std::string b = TempCwd::ReadFile("LNAME.ntx");
         b[4096 + kPageHeaderSize + 35 + 31 + 3] ^= 0x03;  // the second entry of the first leaf
         TempCwd::WriteFile("LNAME.ntx", b);
       }, true, nullptr},
      {"an index of the older format",
       [] { TempCwd::WriteFile("LNAME.ntx", OldFormatHeader(testing::kNameKey, 31)); }, true, nullptr},
      {"a key text that does not compile",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->key_expression = "upper(last"; }); }, false, nullptr},
      {"a key naming fields the table lacks",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->key_expression = "upper(surname)"; }); }, false,
       nullptr},
      {"a key that waits for a key press",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->key_expression = "STR(INKEY(0))+upper(last)"; }); },
       false, nullptr},
      {"a tree built on another key",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->key_expression = "upper(company)"; }); }, true,
       "upper(company)"},
      {"swapped with ACCT.ntx", [] { TempCwd::WriteFile("LNAME.ntx", TempCwd::ReadFile("ACCT.ntx")); }, true,
       "upper(acct)"},
      {"fewer entries than records", [] {
         auto t = DbfTable::Open("NAME.DBF", {});
         std::string r = t->BlankRecord();
         t->AppendRecord(r);
       }, true, nullptr},
      {"a key field changed in place by another program", [] { RenameBehindTheIndexes(20, "Aaron"); }, true, nullptr},
      {"sorted under another collation",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->collation = KeyCollation::kBytes; }); }, true,
       nullptr},
      {"an unrecorded table", [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->table = {}; }); }, true,
       nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (bool knowing : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (knowing ? ", key known" : ", key not known"));
      TempCwd cwd;
      MakeTable(40, false);
      c.damage();
      const std::string before = TempCwd::ReadFile("LNAME.ntx");
      Runtime rt;
      WorkArea& a = rt.work_areas().current();
      ASSERT_TRUE(a.Use("NAME"));
      if (knowing) {
        ASSERT_NE(a.indexes().IndexProblem({"LNAME", testing::kNameKey}), "");
        ASSERT_NO_THROW(a.indexes().SetIndexWithKeys(
            {{"LNAME", testing::kNameKey}, {"COMPANY", testing::kCompanyKey}, {"ACCT", testing::kAcctKey}}));
        EXPECT_EQ(a.indexes().IndexKey(1), testing::kNameKey);
        EXPECT_EQ(CheckIndexes(rt, a), "");
        EXPECT_EQ(a.indexes().IndexProblem({"LNAME", testing::kNameKey}), "");
      } else if (c.rebuilt) {
        ASSERT_NO_THROW(a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"}));
        EXPECT_EQ(a.indexes().IndexKey(1), c.stored_key ? c.stored_key : testing::kNameKey);
        EXPECT_EQ(CheckIndexes(rt, a), "");
      } else {
        try {
          a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
          ADD_FAILURE() << "opened";
        } catch (const RuntimeFault& f) {
          EXPECT_EQ(f.kind(), FaultKind::kData);
          EXPECT_NE(std::string(f.what()).find("LNAME.ntx"), std::string::npos) << f.what();
          EXPECT_EQ(std::string(f.what()).find("INDEX ON"), std::string::npos) << f.what();
        }
        EXPECT_EQ(TempCwd::ReadFile("LNAME.ntx"), before);
        EXPECT_EQ(a.indexes().index_count(), 0);
        // The table itself stays usable, and INDEX ON makes a good index again.
        a.indexes().IndexOn(testing::kNameKey, "LNAME");
        EXPECT_EQ(CheckIndexes(rt, a), "");
      }
    }
  }
}

TEST(WorkAreaSafetyTest, AKeyThatNeedsOtherFunctionsIsRefusedNamingTheFile) {
  TempCwd cwd;
  MakeTable(3, false);
  EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->key_expression = "STR(INKEY(0))+upper(last)"; });
  Runtime rt;
  WorkArea& a = rt.work_areas().current();
  ASSERT_TRUE(a.Use("NAME"));
  try {
    a.indexes().SetIndex({"LNAME"});
    ADD_FAILURE() << "opened";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(std::string(f.what()),
              "LNAME.ntx cannot be used: its key \"STR(INKEY(0))+upper(last)\" calls INKEY(), which an index key may "
              "not call");
  }
}

// A page found damaged while the table is in use (here after the index was
// opened) is not read as it is: the index is built again, the read is made
// on the sound file, and the user is told which file it was (once). So for
// a seek, and for the batched reads: a run of moves (a page of a list, a
// table-view screen) and a search over the table, each meeting the damage
// part-way, go on from the index built again and see every record in its
// place.
TEST(WorkAreaSafetyTest, APageDamagedInUseIsRebuiltAndReported) {
  std::vector<std::pair<std::string, uint32_t>> names;
  for (uint32_t i = 1; i <= 600; ++i) names.emplace_back("LAST" + std::to_string(i), i);
  std::sort(names.begin(), names.end());
  std::vector<uint32_t> name_order;
  for (const auto& n : names) name_order.push_back(n.second);

  auto last_name_is = [](WorkArea& a, std::string_view want) {
    const std::string last = a.GetField("LAST").text();
    return std::string_view(last).substr(0, last.find_last_not_of(' ') + 1) == want;
  };
  struct Case {
    const char* what;
    std::function<void(WorkArea&)> read;
  };
  const Case cases[] = {
      {"a seek",
       [&](WorkArea& a) {
         ASSERT_TRUE(a.cursor().Seek(Value::Chars("LAST300")));
         EXPECT_EQ(a.recno(), 300u);
       }},
      {"a run of moves through the whole order",
       [&](WorkArea& a) {
         std::vector<uint32_t> seen;
         RecordCursor::ReadRun run(a.cursor());
         for (a.GoTop(); !a.eof(); a.Skip(1)) seen.push_back(a.recno());
         EXPECT_EQ(seen, name_order);
       }},
      {"a run of moves back from the bottom",
       [&](WorkArea& a) {
         std::vector<uint32_t> seen;
         RecordCursor::ReadRun run(a.cursor());
         for (a.cursor().GoBottom(); !a.cursor().bof(); a.Skip(-1)) seen.push_back(a.recno());
         EXPECT_EQ(seen, std::vector<uint32_t>(name_order.rbegin(), name_order.rend()));
       }},
      {"a search matching far down the order",
       [&](WorkArea& a) {
         EXPECT_EQ(a.cursor().Find(RecordCursor::FindFrom::kTop, [&] { return last_name_is(a, "Last599"); }),
                   RecordCursor::FindResult::kFound);
         EXPECT_EQ(a.recno(), 599u);
         a.Skip(1);
         EXPECT_EQ(a.recno(), 6u) << "the cursor is on the record found";
       }},
      {"a search inside a run",
       [&](WorkArea& a) {
         RecordCursor::ReadRun run(a.cursor());
         EXPECT_EQ(a.cursor().Find(RecordCursor::FindFrom::kTop, [&] { return last_name_is(a, "Last599"); }),
                   RecordCursor::FindResult::kFound);
         EXPECT_EQ(a.recno(), 599u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempCwd cwd;
    MakeTable(600, false);
    Runtime rt;
    WorkArea& a = rt.work_areas().current();
    ASSERT_TRUE(a.Use("NAME"));
    a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
    std::string b = TempCwd::ReadFile("LNAME.ntx");
    const size_t pages = b.size() / 4096;
    ASSERT_GT(pages, 4u);
    for (size_t p = 2; p + 2 < pages; ++p) b[p * 4096 + 100] ^= 0x20;
    TempCwd::WriteFile("LNAME.ntx", b);
    c.read(a);
    EXPECT_EQ(a.indexes().TakeWriteNotice(), "LNAME.ntx was damaged and has been built again.");
    EXPECT_EQ(a.indexes().TakeWriteNotice(), "");
    EXPECT_EQ(CheckIndexes(rt, a), "");
    a.Close();
  }
}

// Changes made through the engine keep the indexes' record of their table,
// so the next open uses them as they are, without reading the table.
TEST(WorkAreaSafetyTest, IndexesKeptInStepAreNotRebuiltAtTheNextOpen) {
  TempCwd cwd;
  MakeTable(10, false);
  {
    Runtime rt;
    WorkArea& a = rt.work_areas().current();
    ASSERT_TRUE(a.Use("NAME"));
    testing::IndexContacts(a);
    AddContact(a, Person(11));
    a.Goto(3);
    ASSERT_TRUE(a.changes().Lock());
    a.changes().Delete();
    a.Goto(4);
    ASSERT_TRUE(a.changes().Lock());
    a.changes().Replace("BSTATE", Value::Chars("NY"));  // no key changes
    a.changes().Replace("LAST", Value::Chars("Zed"));   // a key changes
  }
  const std::string files[] = {"LNAME.ntx", "COMPANY.ntx", "ACCT.ntx"};
  std::vector<std::string> before;
  for (const std::string& f : files) before.push_back(TempCwd::ReadFile(f));
  Runtime rt;
  WorkArea& a = rt.work_areas().current();
  ASSERT_TRUE(a.Use("NAME"));
  for (const std::string& f : files) EXPECT_EQ(a.indexes().IndexProblem({f, ""}), "") << f;
  a.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(TempCwd::ReadFile(files[i]), before[i]) << files[i];
  EXPECT_EQ(CheckIndexes(rt, a), "");
}

}  // namespace
}  // namespace hal
