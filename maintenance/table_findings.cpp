/*
 * Reads a table and its memo file into memory and works out from the bytes which records and memo
 * texts are really there. ExamineTable settles the number of records first, because ExamineMemos
 * then goes through exactly that many. TableFindings keeps the raw bytes beside the findings, so
 * that a mended file can be built from what was examined. Problems puts the findings into
 * sentences without going back to the disk.
 */
#include "maintenance/table_findings.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "runtime/core/fault.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/file_names.h"
#include "runtime/core/full_io.h"
#include "runtime/core/memo_limit.h"
#include "runtime/core/path_names.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/dbf/dbt_memo.h"
#include "runtime/storage/dbf/field_codec.h"
#include "runtime/storage/dbf/lock_layout.h"
#include "runtime/storage/dbf/range_lock.h"

namespace hal {

namespace {

// The whole file. A table is read while no append or record write of this
// program is under way (they hold its append byte), so that one caught
// half way is not taken for damage.
std::string ReadWholeFile(const std::string& path, bool table) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    throw RuntimeFault(FaultKind::kOpenFailed, "Cannot open " + BaseName(path) + ": " + std::strerror(errno));
  }
  // If the wait runs out, the file is read all the same, and there is no lock to give back.
  const bool quiet =
      table && LockRangeWaiting(fd.get(), LockLayout::kAppendByte, 1, LockMode::kShared, LockLayout::kAppendWaitMs);
  std::string bytes;
  const bool read = ReadToEnd(fd.get(), &bytes);
  // Unlocking may change errno, so the reason of a failed read is saved first.
  const int error = errno;
  if (quiet) UnlockRange(fd.get(), LockLayout::kAppendByte, 1);
  if (!read) throw RuntimeFault(FaultKind::kOpenFailed, "Cannot read " + BaseName(path) + ": " + std::strerror(error));
  return bytes;
}

// A blank marks a live record, an asterisk a deleted one. The end-of-file byte 1A is neither, so
// it is not taken for the start of a record.
bool IsRecordStart(char c) { return c == ' ' || c == '*'; }

// Looks at the memo fields of every whole record.
void ExamineMemos(TableFindings* t) {
  const DbfHeader& h = *t->header;
  const std::string found = FindFileAnyCase(DbfTable::MemoPathFor(t->path));
  t->memo_label = BaseName(found.empty() ? DbfTable::MemoPathFor(t->path) : found);
  if (found.empty()) {
    t->memo_missing = true;
    t->memo_problem = "the memo file " + t->memo_label + " is missing";
    return;
  }
  t->memo_path = found;
  t->memo_bytes = ReadWholeFile(found, false);
  std::unique_ptr<DbtMemo> memo;
  // A file this short is not opened; `memo` stays null, and each nonzero pointer counts as lost
  // below.
  if (t->memo_bytes.size() < 4) {
    t->memo_header_lost = true;
    t->memo_problem = t->memo_bytes.empty() ? "the memo file " + t->memo_label + " is empty"
                                            : "the memo file " + t->memo_label + " is cut short in its header";
  } else {
    DbtMemo::Options o;
    o.read_only = true;
    memo = DbtMemo::Open(found, o);
  }
  const uint64_t memo_size = t->memo_bytes.size();
  for (uint32_t recno = 1; recno <= t->records; ++recno) {
    const std::string_view record(t->bytes.data() + h.header_length + static_cast<size_t>(recno - 1) * h.record_length,
                                  h.record_length);
    for (size_t i = 0; i < h.fields.size(); ++i) {
      const DbfField& f = h.fields[i];
      if (f.type != 'M') continue;
      MemoFault fault{recno, static_cast<int>(i), f.name, "", false, false};
      std::optional<uint32_t> block = DecodeMemoPointer(record.substr(static_cast<size_t>(f.offset), 10));
      if (!block) {
        fault.problem = "the memo pointer of " + f.name + " is not a number";
        fault.pointer_lost = true;
      } else if (*block == 0) {
        // Block 0 holds the memo file's header, so a pointer of 0 means that the record has no
        // memo.
        continue;
      } else if (static_cast<uint64_t>(*block) * DbtMemo::kBlockSize >= memo_size || !memo) {
        // The start of the block is computed in 64 bits, so a large number cannot wrap round to a
        // valid place. With 512-byte blocks and a memo file of 1,500 bytes, block 2 starts at
        // 1,024 and is read; block 3 would start at 1,536 and is lost.
        fault.problem =
            "memo block " + std::to_string(*block) + " of " + f.name + " is past the end of " + t->memo_label;
        fault.pointer_lost = true;
      } else {
        std::string damage;
        const std::string text = memo->Read(*block, &damage);
        if (damage.empty()) continue;
        fault.problem = damage;
        // A damaged text below the limit ran into the end of the file, which an added mark mends.
        // One that reached the limit gets neither flag, and the repair reports it as left.
        fault.end_mark_lost = text.size() < kMaxMemoLength;
      }
      t->memo_faults.push_back(std::move(fault));
    }
  }
}

}  // namespace

TableFindings ExamineTable(const std::string& path) {
  TableFindings t;
  t.path = path;
  t.label = BaseName(path);
  t.bytes = ReadWholeFile(path, true);
  try {
    t.header = DbfHeader::Parse(t.bytes, t.label);
  } catch (const RuntimeFault& fault) {
    t.header_problem = fault.description();
    return t;
  }
  const DbfHeader& h = *t.header;
  t.header_count = h.record_count;
  // Affects just the wording in Problems; the count of records does not depend on it.
  t.append_flag = t.bytes.size() > DbfHeader::kAppendFlagOffset && t.bytes[DbfHeader::kAppendFlagOffset] != 0;
  const uint64_t region = t.bytes.size() - h.header_length;
  const uint64_t whole = region / h.record_length;
  // Counted records are taken as far as the file holds them, whatever their first byte. A count of
  // 10 with 8 whole records gives 8; with 12 whole ones it gives 12 if records 11 and 12 both
  // start with a mark, and 10 if record 11 does not.
  uint64_t n = std::min<uint64_t>(t.header_count, whole);
  // Whole records past the count, each starting with a deletion mark.
  while (n < whole && IsRecordStart(t.bytes[h.header_length + n * h.record_length])) ++n;
  t.records = static_cast<uint32_t>(n);
  const uint64_t rest = region - n * h.record_length;
  // With 10 records of 50 bytes, a region of 501 bytes leaves one byte, normally the end-of-file
  // byte, and nothing is torn. A region of 530 leaves 30, which count as torn if the first is a
  // deletion mark.
  if (rest > 0 && rest < h.record_length && IsRecordStart(t.bytes[h.header_length + n * h.record_length])) {
    t.torn_bytes = static_cast<size_t>(rest);
  }
  if (h.has_memo()) ExamineMemos(&t);
  return t;
}

std::vector<std::string> TableFindings::Problems() const {
  std::vector<std::string> out;
  // The counts and memo findings are filled in only after the header was parsed, so without it
  // there is nothing more to report.
  if (!header) {
    out.push_back(header_problem);
    return out;
  }
  if (header_count > records) {
    out.push_back(label + ": its header counts " + std::to_string(header_count) + " records but the file holds " +
                  std::to_string(records));
  } else if (records > header_count && append_flag) {
    out.push_back(label + ": an addition that was cut off left " + std::to_string(records - header_count) +
                  " record(s) past the header's count of " + std::to_string(header_count));
  } else if (records > header_count) {
    out.push_back(label + ": the file holds " + std::to_string(records) + " records but its header counts " +
                  std::to_string(header_count));
  }
  if (torn_bytes > 0) {
    out.push_back(label + ": the last record is cut short (" + std::to_string(torn_bytes) + " of " +
                  std::to_string(header->record_length) + " bytes)");
  }
  if (!memo_problem.empty()) out.push_back(memo_label + ": " + memo_problem);
  for (const MemoFault& f : memo_faults) {
    out.push_back(label + " record " + std::to_string(f.recno) + ": " + f.problem);
  }
  return out;
}

}  // namespace hal
