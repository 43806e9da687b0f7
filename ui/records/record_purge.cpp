/*
 * Lets the user tag records, marks the tagged ones deleted, and then offers to pack the table and
 * its memo file where the options ask for it. TagRecords fills the tag array, and the marking loop
 * reads it back by record number. Marking takes a lock per record, while both packing steps go
 * through ChangeExclusively. The memo step stands apart from the rest and is offered even when
 * nothing was tagged or the deletion was declined.
 */
#include "ui/records/record_purge.h"

#include <sys/statvfs.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/lang/array_measures.h"
#include "runtime/runtime.h"
#include "runtime/storage/table_packing.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/record_change_lock.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/records/record_tagging.h"
#include "ui/windows/please_wait.h"

namespace hal::ui {

namespace {

constexpr size_t kTagCapacity = 100;

// Runs `change` on the current area's table for exclusive use (see
// hal::WithExclusiveUse), telling the user when another user holds it.
void ChangeExclusively(Runtime& rt, const std::function<void(WorkArea&)>& change) {
  if (!hal::WithExclusiveUse(rt.work_areas().current(), change)) {
    ShowMessage(rt, {"The table is in use by another user.", "It was left as it was."});
  }
}

uintmax_t SizeOf(const std::string& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

// A failed query counts as no space, which makes PackMemo refuse any table with a size above zero.
// The result is in bytes: 1,000 available blocks of 4,096 give 4,096,000.
uintmax_t FreeSpace() {
  struct statvfs info {};
  if (::statvfs(".", &info) != 0) return 0;
  return static_cast<uintmax_t>(info.f_bavail) * info.f_frsize;
}

void RemoveTemporaryFiles() {
  for (const char* name : {"_ZERVO_.DBF", "_ZERVO_.DBT"}) {
    const std::string found = FindFileAnyCase(name);
    if (!found.empty()) std::remove(found.c_str());
  }
}

void PackMemo(Runtime& rt) {
  WorkArea& area = rt.work_areas().current();
  const std::string table = FindFileAnyCase(area.alias() + ".DBF");
  const std::string memo = FindFileAnyCase(area.alias() + ".DBT");
  if (!table.empty() && !memo.empty()) {
    const uintmax_t old_size = SizeOf(table) + SizeOf(memo);
    // Asks for twice the combined size of table and memo: 40 KB and 60 KB need 200 KB free.
    if (2 * old_size > FreeSpace()) {
      ShowMessage(rt, {"Not enough free disk space to do MEMO FIELD PACK"});
    } else {
      PleaseWait wait(rt);
      wait.On("Packing MEMO file...");
      // The memo file is rewritten aside and swapped in whole: the records
      // keep their places and marks, and a failure leaves the old files.
      ChangeExclusively(rt, [](WorkArea& a) { a.table_commands().CompactMemo(); });
      wait.Off();
    }
  }
  // Reached also when a file was not found, space was short or the table was in use, so leftovers
  // under these names go each time.
  RemoveTemporaryFiles();
}

}  // namespace

std::string PurgeTaggedRecords(Runtime& rt, const PurgeOptions& options) {
  Value tags = Value::NewArray(kTagCapacity);
  StartToolkit(rt);
  WorkArea& area = rt.work_areas().current();
  if (!area.used()) return "";
  if (area.LastRec() == 0) {
    ShowMessage(rt, {"No records on file"});
    return "";
  }
  TagRecords(rt, tags, Value::Chars(""), Value::Chars(""), Value::Chars("Tag Records to Delete"), options.search);
  if (FilledCount(tags) > 0) {
    if (AskQuestion(rt, "Delete tagged records now?")) {
      uint32_t held_elsewhere = 0;
      {
        PleaseWait wait(rt);
        wait.On("Deleting...");
        // Walks the table, not the tag array, and ends at end of file. The starting record is not
        // restored, so a caller that needs its place must remember it.
        for (area.GoTop(); !area.eof(); area.Skip(1)) {
          if (!IsTagged(tags, area.recno())) continue;
          // Declared inside the loop body, so each lock object is gone before Skip moves to the
          // next record. A record held elsewhere is counted and the walk goes on.
          RecordChangeLock lock(area);
          if (lock.held()) {
            area.changes().Delete();
          } else {
            ++held_elsewhere;
          }
        }
        wait.Off();
      }
      if (held_elsewhere > 0) {
        // Gives "1 tagged record was not deleted." or "3 tagged records were not deleted."
        const std::string left = std::to_string(held_elsewhere) + " tagged record" +
                                 (held_elsewhere == 1 ? " was" : "s were") + " not deleted.";
        ShowMessage(rt, {kRecordInUse, left});
      }
      // Offered even when some records were held elsewhere. Packing removes every marked record,
      // including those marked before this call.
      if (options.pack && AskQuestion(rt, "Permanently remove these deleted records?")) {
        PleaseWait wait(rt);
        wait.On("Packing...");
        ChangeExclusively(rt, [](WorkArea& a) { a.table_commands().Pack(); });
        wait.Off();
      }
    }
  } else {
    ShowMessage(rt, {"No records tagged for deletion"});
  }
  if (options.pack_memo && AskQuestion(rt, "Pack memo file ?")) PackMemo(rt);
  return "";
}

}  // namespace hal::ui
