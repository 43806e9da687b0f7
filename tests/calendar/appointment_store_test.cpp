/*
 * Runs the appointment store on real files in a fresh temporary directory, first alone and then
 * against other users of the same table. The tests follow the store's life: opening creates or
 * repairs the table, its memo file and two indexes, then records are added, looked up by day or by
 * user, and locked for a change. The other users are child processes with a runtime of their own,
 * because locks and shared opening only show their effect between separate users. Ready means that
 * the child holds what it was told to take, and Release ends it and reports whether its work
 * succeeded.
 */
#include "calendar/appointment_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/calendar/other_user.h"
#include "tests/support/temp_cwd.h"

namespace hal::calendar {
namespace {

using testing::OtherUser;
using testing::TempCwd;

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Lets a test tell a file that was replaced from one that was merely opened again, since the name
// stays the same in both cases. A missing file gives 0.
ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

Appointment Make(const char* user, int32_t date, const char* time, const char* end, const char* brief) {
  Appointment a;
  a.user = user;
  a.date = date;
  a.time = time;
  a.end_time = end;
  a.brief = brief;
  return a;
}

// The directory is declared before the runtime, so it exists before the runtime starts and is
// removed only after the runtime has closed its files.
class AppointmentStoreTest : public ::testing::Test {
 protected:
  TempCwd cwd;
  Runtime rt;
  const int32_t day = DayNumber(2026, 3, 9);
};

// The callback runs twice when everything has to be created and not at all when the files are
// there. The index positions matter too: order 1 is by date and order 2 by user, and the lookups
// depend on that.
TEST_F(AppointmentStoreTest, FirstUseCreatesTheFourFilesAndNothingElse) {
  AppointmentStore store(rt, AppointmentFiles());
  int notices = 0;
  ASSERT_EQ(store.Open([&notices](bool) { ++notices; }), StoreOpening::kOpen);
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(FilesIn(cwd.path()), (std::set<std::string>{"APPT.DBF", "APPT.DBT", "APPTDATE.NTX", "APPTUSER.NTX"}));
  WorkArea& area = store.area();
  EXPECT_EQ(rt.work_areas().current_number(), store.area_number());
  EXPECT_EQ(area.indexes().IndexKey(1), kDateIndexKey);
  EXPECT_EQ(area.indexes().IndexKey(2), kUserIndexKey);
  std::vector<std::string> fields;
  for (const DbfField& f : area.record().fields()) fields.push_back(f.name + " " + f.type + std::to_string(f.width));
  EXPECT_EQ(fields,
            (std::vector<std::string>{"USERID C8", "DATE D8", "TIME C5", "ENDTIME C5", "BRIEF C50", "COMMENTS M10"}));
  store.Close();
  // A second start finds the files and makes nothing.
  notices = 0;
  ASSERT_EQ(store.Open([&notices](bool) { ++notices; }), StoreOpening::kOpen);
  EXPECT_EQ(notices, 0);
}

TEST_F(AppointmentStoreTest, DirectorySettingPutsTheFilesThere) {
  std::filesystem::create_directory("shared");
  AppointmentStore store(rt, AppointmentFiles("shared/"));
  ASSERT_EQ(store.Open(), StoreOpening::kOpen);
  EXPECT_EQ(FilesIn(cwd.path() + "/shared").size(), 4u);
  EXPECT_FALSE(TempCwd::Exists("APPT.DBF"));
}

// The first store goes out of scope before the index is removed, so its files are closed by then.
// The rebuild has to take in the record already in the table: SeekDay checks that through the date
// index, UserDay for the user.
TEST_F(AppointmentStoreTest, OneMissingIndexRebuildsBoth) {
  {
    AppointmentStore store(rt, AppointmentFiles());
    ASSERT_EQ(store.Open(), StoreOpening::kOpen);
    ASSERT_TRUE(store.Add(Make("ALICE", day, "09:00", "10:00", "Dentist")));
  }
  const ino_t date_index = Inode("APPTDATE.NTX");
  std::filesystem::remove("APPTUSER.NTX");
  AppointmentStore store(rt, AppointmentFiles());
  ASSERT_EQ(store.Open(), StoreOpening::kOpen);
  EXPECT_TRUE(TempCwd::Exists("APPTUSER.NTX"));
  EXPECT_NE(Inode("APPTDATE.NTX"), date_index);
  EXPECT_TRUE(store.SeekDay(day));
  EXPECT_EQ(store.UserDay("ALICE", day).size(), 1u);
}

// A rebuild needs the table to itself, and the child keeps it open. The refused opening must leave
// no trace: no open store, the same current work area and no partly built index. The same store
// object can then be opened once the child is gone.
TEST_F(AppointmentStoreTest, RebuildNeedingAnotherUsersTableSaysSoAndOpensNothing) {
  { AppointmentStore(rt, AppointmentFiles()).Open(); }
  std::filesystem::remove("APPTDATE.NTX");
  OtherUser other([](Runtime& child) { return child.work_areas().area(1).Use("APPT.DBF"); });
  ASSERT_TRUE(other.Ready());
  AppointmentStore store(rt, AppointmentFiles());
  const int area_before = rt.work_areas().current_number();
  EXPECT_EQ(store.Open(), StoreOpening::kIndexesBusy);
  EXPECT_FALSE(store.is_open());
  EXPECT_EQ(rt.work_areas().current_number(), area_before);
  EXPECT_FALSE(TempCwd::Exists("APPTDATE.NTX"));
  EXPECT_TRUE(other.Release());
  EXPECT_EQ(store.Open(), StoreOpening::kOpen);
}

TEST_F(AppointmentStoreTest, TwoUsersStartingAtOnceShareOneTable) {
  for (int round = 0; round < 5; ++round) {
    for (const char* name : {"APPT.DBF", "APPT.DBT", "APPTDATE.NTX", "APPTUSER.NTX"}) std::filesystem::remove(name);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    // The pipe serves as a starting gate. Each child closes its own copy of the write end and
    // blocks in the read until the parent closes the last one, which ends the read for both at
    // once. A child that kept its copy would wait for itself forever.
    auto user = [&go, this](Runtime& child) {
      ::close(go[1]);
      char ignored;
      (void)!::read(go[0], &ignored, 1);
      AppointmentStore store(child, AppointmentFiles());
      if (store.Open() != StoreOpening::kOpen) return false;
      return store.Add(Make("BOB", day, "11:00", "12:00", "Child"));
    };
    OtherUser first(user);
    OtherUser second(user);
    ::close(go[0]);
    ::close(go[1]);  // both start now
    EXPECT_TRUE(first.Release());
    EXPECT_TRUE(second.Release());
    EXPECT_EQ(FilesIn(cwd.path()), (std::set<std::string>{"APPT.DBF", "APPT.DBT", "APPTDATE.NTX", "APPTUSER.NTX"}));
    AppointmentStore store(rt, AppointmentFiles());
    ASSERT_EQ(store.Open(), StoreOpening::kOpen);
    // Both children add the same appointment, so a count of 2 shows that neither replaced the
    // table the other had just created.
    EXPECT_EQ(store.UserDay("BOB", day).size(), 2u) << "round " << round;
  }
}

TEST_F(AppointmentStoreTest, AddWritesTheWholeRecordAndReleasesItsLock) {
  AppointmentStore store(rt, AppointmentFiles());
  ASSERT_EQ(store.Open(), StoreOpening::kOpen);
  Appointment a = Make("ALICE", day, "09:00", "10:00", "Dentist");
  a.notes = "Bring the card";
  ASSERT_TRUE(store.Add(a));
  // The values come back without the blanks that pad them in the table, so they equal what was
  // passed in. The child below reads the raw field and can only compare its beginning.
  EXPECT_EQ(store.Current(), a);
  OtherUser other([](Runtime& child) {
    WorkArea& area = child.work_areas().area(1);
    if (!area.Use("APPT.DBF")) return false;
    area.Goto(1);
    return area.GetField("BRIEF").text().starts_with("Dentist") && area.changes().Lock();
  });
  EXPECT_TRUE(other.Release());
}

TEST_F(AppointmentStoreTest, DayAndUserLookups) {
  AppointmentStore store(rt, AppointmentFiles());
  ASSERT_EQ(store.Open(), StoreOpening::kOpen);
  ASSERT_TRUE(store.Add(Make("BOB", day, "09:00", "10:00", "Standup")));
  ASSERT_TRUE(store.Add(Make("ALICE", day, "11:00", "12:00", "Lunch")));
  ASSERT_TRUE(store.Add(Make("ALICE", day, "08:00", "08:30", "Coffee")));
  ASSERT_TRUE(store.Add(Make("ALICE", day + 1, "08:00", "08:30", "Coffee")));
  ASSERT_TRUE(store.Add(Make("ALICEB", day, "08:00", "08:30", "Other")));
  rt.switches().exact = true;  // left on by another screen: the calendar's seeks still find days
  ASSERT_TRUE(store.SeekDay(day));
  EXPECT_EQ(store.Current().brief, "Coffee");  // ALICE 08:00 comes first
  // Counting moves the table along: after ALICE's two, ALICEB's and BOB's appointments it stands
  // on the first record of the next day, as the following check shows.
  EXPECT_EQ(store.CountDayFromHere(day), 4);
  EXPECT_TRUE(store.OnDay(day + 1));
  EXPECT_FALSE(store.SeekDay(day - 1));
  EXPECT_TRUE(store.area().eof());

  store.SeekDay(day + 1);
  const uint32_t here = store.area().recno();
  // The name has to match in full, so ALICEB stays out, and the result is in time order although
  // Lunch was added before Coffee. The lookup puts back both the record and the index order it
  // found.
  const auto alice = store.UserDay("ALICE", day);
  ASSERT_EQ(alice.size(), 2u);
  EXPECT_EQ(alice[0].appointment.brief, "Coffee");
  EXPECT_EQ(alice[1].appointment.brief, "Lunch");
  EXPECT_EQ(store.area().recno(), here);
  EXPECT_EQ(store.area().indexes().order(), 1);
}

// The caller passes the appointment as it last saw it. A lock held elsewhere gives kRefused; a
// record that is free but differs from that copy gives kChanged, and Current then shows the new
// contents. Only a fresh copy gets the lock, which keeps one user from overwriting another's
// change unseen.
TEST_F(AppointmentStoreTest, LockUnchangedRefusesAHeldOrChangedRecord) {
  AppointmentStore store(rt, AppointmentFiles());
  ASSERT_EQ(store.Open(), StoreOpening::kOpen);
  ASSERT_TRUE(store.Add(Make("ALICE", day, "09:00", "10:00", "Dentist")));
  const Appointment seen = store.Current();
  {
    OtherUser holder([](Runtime& child) {
      WorkArea& area = child.work_areas().area(1);
      if (!area.Use("APPT.DBF")) return false;
      area.Goto(1);
      return area.changes().Lock();
    });
    ASSERT_TRUE(holder.Ready());
    EXPECT_EQ(store.LockUnchanged(seen), AppointmentStore::LockResult::kRefused);
  }
  OtherUser changer([](Runtime& child) {
    WorkArea& area = child.work_areas().area(1);
    if (!area.Use("APPT.DBF")) return false;
    area.Goto(1);
    return area.changes().Lock() && area.changes().Replace("BRIEF", Value::Chars("Doctor"));
  });
  ASSERT_TRUE(changer.Release());
  EXPECT_EQ(store.LockUnchanged(seen), AppointmentStore::LockResult::kChanged);
  EXPECT_EQ(store.Current().brief, "Doctor");
  EXPECT_EQ(store.LockUnchanged(store.Current()), AppointmentStore::LockResult::kLocked);
}

}  // namespace
}  // namespace hal::calendar
