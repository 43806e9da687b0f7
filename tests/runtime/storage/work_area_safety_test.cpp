// Data safety of the work areas: a writer killed during appends with every
// index open, PACK and ZAP cut off by a full disk at every write, and index
// files that cannot be trusted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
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
    if (mark && i % 3 == 0) a.Delete();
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
    watcher.SetIndex({"LNAME", "COMPANY", "ACCT"});
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      Runtime rt;
      WorkArea& a = rt.work_areas().current();
      a.Use("NAME");
      a.SetIndex({"LNAME", "COMPANY", "ACCT"});
      for (int i = 4;; ++i) {
        if (AddContact(a, Person(i)) == 0) ::_exit(3);
        uint32_t done = a.recno();
        // A key change right after: its entries move in the company index.
        if (!a.Replace("COMPANY", Value::Chars("Moved" + std::to_string(i)))) ::_exit(4);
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

    watcher.SetOrder(2);
    ASSERT_NO_THROW(watcher.GoTop());
    EXPECT_EQ(CheckIndexes(watcher_rt, watcher), "");
    ASSERT_GE(watcher.LastRec(), last_returned);
    watcher.Close();

    Runtime rt;
    WorkArea& a = rt.work_areas().current();
    ASSERT_TRUE(a.Use("NAME"));
    ASSERT_NO_THROW(a.SetIndex({"LNAME", "COMPANY", "ACCT"}));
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
      a.SetIndex({"LNAME", "COMPANY", "ACCT"});
      bool failed = false;
      try {
        zap ? a.Zap() : a.Pack();
      } catch (const RuntimeFault&) {
        failed = true;
      }
      try {
        a.Close();
      } catch (const RuntimeFault&) {
      }
      ASSERT_TRUE(a.Use("NAME"));
      a.SetIndex({"LNAME", "COMPANY", "ACCT"});
      EXPECT_EQ(CheckIndexes(rt, a), "");
      if (!failed) {
        EXPECT_EQ(a.LastRec(), zap ? 0u : 8u);
        break;
      }
      // A failure past the point where the new files are committed is
      // finished on the next open: the whole new table, never a mixture.
      if (a.LastRec() != 12u) {
        EXPECT_EQ(a.LastRec(), zap ? 0u : 8u);
        EXPECT_EQ(a.Count("DELETED()"), 0u);
        continue;
      }
      EXPECT_EQ(a.Count("DELETED()"), 4u);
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
      a.SetIndex({"LNAME", "COMPANY", "ACCT"});
      try {
        added = AddContact(a, Person(4)) != 0;
        notice = a.TakeWriteNotice();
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
    a.SetIndex({"LNAME", "COMPANY", "ACCT"});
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

TEST(WorkAreaSafetyTest, IndexesThatCannotBeTrustedAreRebuiltOrReported) {
  // clang-format off
  struct Case {
    const char* what;
    std::function<void()> damage;
    bool rebuilt;  // else reported with RuntimeFault(kData), the file left alone
  } cases[] = {
      {"garbage from the first byte",
       [] { TempCwd::WriteFile("LNAME.ntx", std::string(9000, '\x5a')); }, false},
      {"left in the middle of an update",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->clean = false; }); }, true},
      {"cut short", [] {
         std::string b = TempCwd::ReadFile("LNAME.ntx");
         TempCwd::WriteFile("LNAME.ntx", b.substr(0, b.size() / 2 + 100));
       }, true},
      {"garbage in the tree pages", [] {
         std::string b = TempCwd::ReadFile("LNAME.ntx");
         for (size_t i = 4096; i < b.size(); ++i) b[i] = static_cast<char>(i * 7);
         TempCwd::WriteFile("LNAME.ntx", b);
       }, true},
      {"a key text that does not compile",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->key_expression = "upper(last"; }); }, false},
      {"a key naming fields the table lacks",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->key_expression = "upper(surname)"; }); }, false},
      {"a tree built on another key",
       [] { EditIndexHeader("LNAME.ntx", [](IndexHeader* h) { h->key_expression = "upper(company)"; }); }, true},
      {"fewer entries than records", [] {
         auto t = DbfTable::Open("NAME.DBF", {});
         std::string r = t->BlankRecord();
         t->AppendRecord(r);
       }, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempCwd cwd;
    MakeTable(40, false);
    c.damage();
    const std::string before = TempCwd::ReadFile("LNAME.ntx");
    Runtime rt;
    WorkArea& a = rt.work_areas().current();
    ASSERT_TRUE(a.Use("NAME"));
    if (c.rebuilt) {
      ASSERT_NO_THROW(a.SetIndex({"LNAME", "COMPANY", "ACCT"}));
      EXPECT_EQ(a.IndexKey(1),
                c.what == std::string("a tree built on another key") ? "upper(company)" : testing::kNameKey);
      EXPECT_EQ(CheckIndexes(rt, a), "");
    } else {
      try {
        a.SetIndex({"LNAME", "COMPANY", "ACCT"});
        ADD_FAILURE() << "opened";
      } catch (const RuntimeFault& f) {
        EXPECT_EQ(f.kind(), FaultKind::kData);
        EXPECT_NE(std::string(f.what()).find("LNAME.ntx"), std::string::npos) << f.what();
      }
      EXPECT_EQ(TempCwd::ReadFile("LNAME.ntx"), before);
      EXPECT_EQ(a.index_count(), 0);
      // The table itself stays usable, and INDEX ON makes a good index again.
      a.IndexOn(testing::kNameKey, "LNAME");
      EXPECT_EQ(CheckIndexes(rt, a), "");
    }
  }
}

}  // namespace
}  // namespace hal
