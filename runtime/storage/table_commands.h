// The commands of a work area (runtime/storage/work_area.h) that act on its
// table as a whole: PACK, ZAP, the memo compaction, COPY TO, COPY STRUCTURE
// EXTENDED, CREATE FROM and APPEND FROM, with the area's open indexes
// rebuilt or kept current.
#ifndef HALDOR_RUNTIME_STORAGE_TABLE_COMMANDS_H_
#define HALDOR_RUNTIME_STORAGE_TABLE_COMMANDS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/storage/dbf/table_copy.h"

namespace hal {

class DbfTable;
class IndexSet;
class RecordCursor;
class Runtime;
class WorkArea;
class WorkAreas;

class TableCommands {
 public:
  // The commands of `area`, number `number` of `areas`, evaluating texts
  // with `rt`: on the table `table` holds (none while it is empty), with
  // its indexes `indexes` and its pointer `cursor`.
  TableCommands(Runtime& rt, WorkAreas& areas, WorkArea& area, int number, const std::unique_ptr<DbfTable>& table,
                IndexSet& indexes, RecordCursor& cursor)
      : rt_(rt), areas_(areas), area_(area), number_(number), table_(table), indexes_(indexes), cursor_(cursor) {}
  TableCommands(const TableCommands&) = delete;
  TableCommands& operator=(const TableCommands&) = delete;

  // PACK: removes the marked records and rebuilds every open index, then
  // goes to the first record. Needs exclusive use: RuntimeFault(kInUse)
  // otherwise, with nothing removed. A failure while writing leaves the
  // table exactly as it was (RuntimeFault(kOther)).
  void Pack();
  // ZAP: removes every record; exclusive use and failures as Pack().
  void Zap();
  // Rewrites the memo file with only the texts the records point to, every
  // record (marked ones too) staying in its place, then goes to the first
  // record. Exclusive use and failures as Pack().
  void CompactMemo();

  // COPY STRUCTURE EXTENDED TO dest.
  void CopyStructureExtended(const std::string& dest);
  // CREATE dest FROM structure: creates the table `dest` from the structure
  // table `structure` and opens it in this area. Returns WorkArea::Use()'s
  // result.
  bool CreateFrom(const std::string& dest, const std::string& structure);
  // COPY TO dest [FOR cond]: copies the visible records (all fields, memo
  // texts and marks included) for which `for_text` holds ("" for all) to a
  // new table. Returns the number copied. The pointer stays.
  uint32_t CopyTo(const std::string& dest, std::string_view for_text = "");
  // APPEND FROM source [FOR cond]: adds the records of `source` for which
  // `for_text`, evaluated on the source record, holds, and adds them to
  // every open index. Goes to the last record added (stays when none).
  AppendResult AppendFrom(const std::string& source, std::string_view for_text = "");

 private:
  Runtime& rt_;
  WorkAreas& areas_;
  WorkArea& area_;
  const int number_;
  const std::unique_ptr<DbfTable>& table_;  // the area's open table
  IndexSet& indexes_;
  RecordCursor& cursor_;
  std::string scratch_;  // the last record APPEND FROM added
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_TABLE_COMMANDS_H_
