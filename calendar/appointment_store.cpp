/*
 * Keeps the appointment table open in a work area of its own and does the seeking, locking and
 * appending on it. Open() first has PrepareFiles() create missing files or rebuild missing
 * indexes, then claims an area whose number area_number_ holds until Close(); the record methods
 * need that open area. The date index is the controlling order, and UserDay() switches to the user
 * index only for its own search. Changes to an existing record start with LockUnchanged(), which
 * compares it with the caller's copy, and end with Unlock().
 */
#include "calendar/appointment_store.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/directory_sync.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/posix_file_io.h"
#include "runtime/core/scope_guard.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/dbf/table_copy.h"
#include "runtime/storage/table_creation.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

namespace hal::calendar {

namespace {

constexpr const char* kTableName = "APPT.DBF";
constexpr const char* kMemoName = "APPT.DBT";
constexpr const char* kDateIndexName = "APPTDATE.NTX";
constexpr const char* kUserIndexName = "APPTUSER.NTX";
constexpr const char* kStructureName = "TEMPAPPT.DBF";

bool Exists(const std::string& path) { return !FindFileAnyCase(path).empty(); }

// The rows of the structure table the appointment table is created from.
std::vector<std::vector<Value>> AppointmentStructure() {
  auto row = [](const char* name, const char* type, int width) {
    return std::vector<Value>{Value::Chars(name), Value::Chars(type), Value::Number(width), Value::Number(0)};
  };
  return {row("USERID", "C", kUserWidth), row("DATE", "D", 8),
          row("TIME", "C", kTimeWidth),   row("ENDTIME", "C", kTimeWidth),
          row("BRIEF", "C", kBriefWidth), row("COMMENTS", "M", 10)};
}

// A directory of its own for building new files, removed with whatever is
// left in it when the object goes, also when the build fails.
class PrivateDirectory {
 public:
  explicit PrivateDirectory(const std::string& parent) {
    // Made inside the target directory so that the finished files can be linked or renamed into
    // place within one file system. A parent of "/" is dropped to "" to avoid a double slash, and
    // mkdtemp() overwrites the X's in path_ with the name it chose.
    path_ = (parent == "/" ? std::string() : parent) + "/.apptnew.XXXXXX";
    if (::mkdtemp(path_.data()) == nullptr) {
      throw RuntimeFault(FaultKind::kOpenFailed,
                         "Cannot create a directory in " + parent + " (" + std::strerror(errno) + ")");
    }
  }
  ~PrivateDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Puts the new file `from` in place as `to` unless a file of that name
// (in any case) is there already: the one another user put there first.
// A hard link takes the name only while it is free; a file system without
// links gets a rename after the check.
void PlaceUnlessPresent(const std::string& from, const std::string& to) {
  if (Exists(to)) return;
  // EEXIST means another user's file took the name after the check above, which counts as success.
  // The link leaves `from` behind as a second name, which goes with the private directory while
  // the data stays.
  if (::link(from.c_str(), to.c_str()) == 0 || errno == EEXIST) return;
  const int link_error = errno;
  if (link_error == EPERM || link_error == ENOTSUP || link_error == EOPNOTSUPP || link_error == EMLINK ||
      link_error == ENOSYS) {
    if (::rename(from.c_str(), to.c_str()) == 0) return;
  }
  throw RuntimeFault(FaultKind::kOther, "Cannot create " + to + " (" + std::strerror(errno) + ")");
}

// Exact and soft seeking switched off for one seek, then put back.
class PlainSeek {
 public:
  // The old settings are copied by the initialisers before the body clears the switches.
  explicit PlainSeek(Switches& switches) : switches_(switches), exact_(switches.exact), softseek_(switches.softseek) {
    switches.exact = false;
    switches.softseek = false;
  }
  ~PlainSeek() {
    switches_.exact = exact_;
    switches_.softseek = softseek_;
  }
  PlainSeek(const PlainSeek&) = delete;
  PlainSeek& operator=(const PlainSeek&) = delete;

 private:
  Switches& switches_;
  bool exact_;
  bool softseek_;
};

// A free work area, current for the life of the object (the area current
// before is current again afterwards), to open a table exclusive in. What
// is opened there stays open: the caller closes it.
class FreeAreaForExclusiveUse {
 public:
  // Throws as WorkAreas::RequireFreeArea() does.
  explicit FreeAreaForExclusiveUse(WorkAreas& areas)
      : areas_(areas), number_(areas.RequireFreeArea()), select_(areas, number_) {}
  FreeAreaForExclusiveUse(const FreeAreaForExclusiveUse&) = delete;
  FreeAreaForExclusiveUse& operator=(const FreeAreaForExclusiveUse&) = delete;

  // The area.
  WorkArea& area() { return areas_.area(number_); }

  // USE `table` EXCLUSIVE in the area, under `alias` when one is given
  // (else the file's name); false when another user holds the table.
  bool Use(const std::string& table, const std::string& alias = "") {
    WorkArea::UseOptions options;
    options.exclusive = true;
    options.alias = alias;
    return area().Use(table, options);
  }

 private:
  WorkAreas& areas_;
  // Must stay declared before select_, which is initialised from it: members are initialised in
  // declaration order.
  int number_;
  WorkAreas::ScopedSelect select_;
};

std::string Trimmed(const Value& value) { return std::string(TrimTrailingBlanks(value.text())); }

}  // namespace

AppointmentStore::AppointmentStore(Runtime& rt, AppointmentFiles files) : rt_(rt), files_(std::move(files)) {}

AppointmentStore::~AppointmentStore() {
  try {
    Close();
  } catch (...) {
    // A last flush that fails while unwinding is not reported twice.
  }
}

// Builds table, memo and indexes in a private directory first, so that other users do not meet
// half-built files, then places them one by one.
void AppointmentStore::CreateFiles() {
  PrivateDirectory work(files_.directory());
  const std::string structure = work.File(kStructureName);
  const std::string table = work.File(kTableName);
  CreateTableHolding(structure, StructureExtendedFields(), AppointmentStructure());
  {
    // The inner block ends the use of both tables before the structure file is removed and the new
    // table is opened exclusive.
    DbfTable::Options read_only;
    read_only.read_only = true;
    auto source = DbfTable::Open(structure, read_only);
    DbfTable::Options options;
    options.clock = &rt_.clock();
    CreateFromStructure(*source, table, options);
  }
  ::unlink(structure.c_str());

  {
    FreeAreaForExclusiveUse free(rt_.work_areas());
    WorkArea& area = free.area();
    free.Use(table, "APPTNEW");
    area.indexes().IndexOn(kUserIndexKey, work.File(kUserIndexName));
    area.indexes().IndexOn(kDateIndexKey, work.File(kDateIndexName));
    area.Close();
  }
  // The table last: whoever finds it finds its memo file and indexes.
  PlaceUnlessPresent(work.File(kUserIndexName), files_.user_index());
  PlaceUnlessPresent(work.File(kDateIndexName), files_.date_index());
  PlaceUnlessPresent(work.File(kMemoName), files_.memo());
  PlaceUnlessPresent(table, files_.table());
  PosixFileIo io;
  SyncDirectoryOf(files_.table(), io);
}

bool AppointmentStore::RebuildIndexes() {
  FreeAreaForExclusiveUse free(rt_.work_areas());
  WorkArea& area = free.area();
  if (!free.Use(files_.table())) return false;
  ScopeGuard close([&area] { area.Close(); });
  area.indexes().IndexOn(kUserIndexKey, files_.user_index());
  area.indexes().IndexOn(kDateIndexKey, files_.date_index());
  close.Run();
  return true;
}

StoreOpening AppointmentStore::PrepareFiles(const std::function<void(bool on)>& notice) {
  if (!Exists(files_.table())) {
    if (notice) notice(true);
    ScopeGuard notice_off([&notice] {
      if (notice) notice(false);
    });
    CreateFiles();
    notice_off.Run();
  }
  // One missing index is enough to rebuild both, since RebuildIndexes() writes the two together.
  // After CreateFiles() both are in place and this is skipped.
  if (!Exists(files_.date_index()) || !Exists(files_.user_index())) {
    if (!RebuildIndexes()) return StoreOpening::kIndexesBusy;
  }
  return StoreOpening::kOpen;
}

StoreOpening AppointmentStore::Open(const std::function<void(bool on)>& notice) {
  Close();
  const StoreOpening prepared = PrepareFiles(notice);
  if (prepared != StoreOpening::kOpen) return prepared;
  WorkAreas& areas = rt_.work_areas();
  const int free = areas.RequireFreeArea();
  WorkArea& table = areas.area(free);
  if (!table.Use(files_.table())) return StoreOpening::kTableBusy;
  try {
    // The position in this list is the order number: 1 is the date index, which SeekDay() relies
    // on, and 2 the user index, which UserDay() selects.
    table.indexes().SetIndex({files_.date_index(), files_.user_index()});
  } catch (...) {
    // area_number_ is not set yet, so Close() would not find this table.
    table.Close();
    throw;
  }
  areas.Select(free);
  area_number_ = free;
  table.GoTop();
  return StoreOpening::kOpen;
}

void AppointmentStore::Close() {
  if (area_number_ == 0) return;
  WorkArea& table = rt_.work_areas().area(area_number_);
  // Cleared first, so that if closing throws, a second Close(), as from the destructor, does not
  // try the same area again.
  area_number_ = 0;
  table.Close();
}

WorkArea& AppointmentStore::area() { return rt_.work_areas().area(area_number_); }

// Seeks the eight-digit date alone against keys that go on with user and time, which matches only
// with exact off: "19950314" finds "19950314SMITH   09:00". With soft seeking off, a day without
// appointments leaves the table at end of file.
bool AppointmentStore::SeekDay(int32_t date) {
  PlainSeek plain(rt_.switches());
  WorkAreas::ScopedSelect select(rt_.work_areas(), area_number_);
  return area().cursor().Seek(Value::Chars(DateToSortable(date)));
}

bool AppointmentStore::OnDay(int32_t date) {
  WorkArea& table = area();
  return !table.eof() && table.GetField("DATE").day() == date;
}

// Counts from the current record and leaves the pointer on the first record after the day, so the
// caller must position again. Relies on date order, which keeps a day's records together.
int AppointmentStore::CountDayFromHere(int32_t date) {
  int count = 0;
  for (; OnDay(date); area().Skip()) ++count;
  return count;
}

// User and description lose their trailing blanks; the times keep all five columns so that they
// still compare equal to kNoTime.
Appointment AppointmentStore::Current() const {
  WorkArea& table = rt_.work_areas().area(area_number_);
  Appointment appointment;
  appointment.user = Trimmed(table.GetField("USERID"));
  appointment.date = table.GetField("DATE").day();
  appointment.time = table.GetField("TIME").text();
  appointment.end_time = table.GetField("ENDTIME").text();
  appointment.brief = Trimmed(table.GetField("BRIEF"));
  appointment.notes = table.GetField("COMMENTS").text();
  return appointment;
}

std::vector<AppointmentStore::Numbered> AppointmentStore::UserDay(std::string_view user, int32_t date) {
  WorkArea& table = area();
  WorkAreas::ScopedSelect select(rt_.work_areas(), area_number_);
  const uint32_t remembered = table.recno();
  std::string key(user.substr(0, kUserWidth));
  // Padded to the full field width, so that "SMITH" becomes "SMITH   " and does not also find
  // "SMITHERS".
  key.resize(kUserWidth, ' ');
  std::vector<Numbered> found;
  table.indexes().SetOrder(2);
  {
    PlainSeek plain(rt_.switches());
    table.cursor().Seek(Value::Chars(key + DateToSortable(date)));
  }
  for (; !table.eof() && table.GetField("DATE").day() == date && table.GetField("USERID").text() == key; table.Skip()) {
    found.push_back({table.recno(), Current()});
  }
  // Back to the date order that SeekDay() counts on.
  table.indexes().SetOrder(1);
  table.Goto(remembered);
  return found;
}

// On kLocked the record stays locked and the caller must call Unlock(); on the other two results
// no lock is left from here.
AppointmentStore::LockResult AppointmentStore::LockUnchanged(const Appointment& seen, bool seen_deleted) {
  WorkArea& table = area();
  if (table.eof() || !table.changes().Lock()) return LockResult::kRefused;
  // Going to the same record again reads it afresh now that it is locked; a comparison made before
  // the lock could be outdated by the time it is granted.
  table.Goto(table.recno());
  if (table.cursor().deleted() != seen_deleted || !(Current() == seen)) {
    table.changes().Unlock();
    return LockResult::kChanged;
  }
  return LockResult::kLocked;
}

void AppointmentStore::Unlock() { area().changes().Unlock(); }

bool AppointmentStore::Add(const Appointment& appointment) {
  WorkArea& table = area();
  std::vector<FieldValue> values = {
      {"USERID", Value::Chars(appointment.user)}, {"DATE", Value::Date(appointment.date)},
      {"TIME", Value::Chars(appointment.time)},   {"ENDTIME", Value::Chars(appointment.end_time)},
      {"BRIEF", Value::Chars(appointment.brief)},
  };
  if (!appointment.notes.empty()) values.push_back({"COMMENTS", Value::Memo(appointment.notes)});
  WorkAreas::ScopedSelect select(rt_.work_areas(), area_number_);
  // A refused append leaves nothing to unlock; a successful one holds the new record's lock, which
  // is released at once.
  if (!table.changes().AppendRecordWith(values)) return false;
  table.changes().Unlock();
  return true;
}

}  // namespace hal::calendar
