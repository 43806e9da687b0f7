// What a table file and its memo file hold, read byte by byte without
// trusting the header's counts: the records that are really there, the
// ones the header's count leaves out or claims in vain, a record cut short
// at the end, and every memo pointer that leads nowhere. The check reports
// it; the repair writes a sound table from it.
#ifndef HALDOR_MAINTENANCE_TABLE_FINDINGS_H_
#define HALDOR_MAINTENANCE_TABLE_FINDINGS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/storage/dbf/dbf_header.h"

namespace hal {

// A memo field of one record that cannot be read whole.
struct MemoFault {
  uint32_t recno = 0;
  int field = 0;               // 0-based
  std::string field_name;      // "COMMENTS"
  std::string problem;         // why, as the table engine says it
  bool pointer_lost = false;   // the pointer leads nowhere: clearing it loses the text
  bool end_mark_lost = false;  // the text runs to the end of the memo file: an end mark mends it
};

struct TableFindings {
  std::string path;   // the table file
  std::string label;  // "NAME.DBF"
  // The whole file, as read.
  std::string bytes;
  // The header, when it can be trusted; else `header_problem` says why.
  std::optional<DbfHeader> header;
  std::string header_problem;

  uint32_t header_count = 0;  // records the header counts
  uint32_t records = 0;       // whole records present: the counted ones on disk and whole ones past the count
  bool append_flag = false;   // an append was cut off between its records and its count
  size_t torn_bytes = 0;      // bytes of a record cut short after the last whole record

  // The memo file (tables with memo fields): its path ("" when missing),
  // its bytes, and what is wrong with it as a whole ("" when sound).
  std::string memo_path;
  std::string memo_label;  // "NAME.DBT"
  std::string memo_bytes;
  std::string memo_problem;
  bool memo_missing = false;
  bool memo_header_lost = false;  // empty or cut in its header: a new header mends it
  std::vector<MemoFault> memo_faults;

  // Whether the record count or the end of the file needs mending.
  bool count_wrong() const { return header && records != header_count; }
  // The sentences a check reports for the table and its memo file.
  std::vector<std::string> Problems() const;
};

// Reads the table at `path` (and its memo file, found as the table engine
// finds it) and looks at every record. Changes nothing. Only an unreadable
// file throws (RuntimeFault(kOpenFailed)).
TableFindings ExamineTable(const std::string& path);

}  // namespace hal

#endif  // HALDOR_MAINTENANCE_TABLE_FINDINGS_H_
