/*
 * Mends the tables of a directory in memory and swaps the results in, then rebuilds the index
 * files from the tables. RepairData first takes an exclusive hold on every table through Hold, and
 * one that cannot be held ends the run before any mending. Each table is then examined, turned
 * into a mended image by Mend and written by SwapIn. The holds are dropped before Rebuild, which
 * opens the tables itself. What happened and what stayed wrong gather as sentences in the one
 * DataRepair result.
 */
#include "maintenance/data_repair.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "maintenance/index_findings.h"
#include "maintenance/table_findings.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/full_io.h"
#include "runtime/core/path_names.h"
#include "runtime/core/posix_file_io.h"
#include "runtime/core/replacement_file.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/change_stamp.h"
#include "runtime/storage/dbf/dbf_header.h"
#include "runtime/storage/dbf/dbt_memo.h"
#include "runtime/storage/dbf/file_replacement.h"
#include "runtime/storage/dbf/lock_layout.h"
#include "runtime/storage/dbf/range_lock.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

// A table held for our use alone while it is repaired.
struct HeldTable {
  std::string path;
  FileDescriptor fd;
};

// Opens and locks `path` as a table open for exclusive use would; "" when
// held, else why not. A swap a crash interrupted is finished first.
std::string Hold(const std::string& path, FileIo& io, HeldTable* held) {
  // The second pass is there for the case where the first one finished an interrupted swap. The
  // descriptor opened before that may belong to the file that was replaced, so the name has to be
  // opened and locked again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.valid()) return BaseName(path) + ": " + std::strerror(errno);
    if (!TryLockRange(fd.get(), LockLayout::kOpenByte, 1, LockMode::kExclusive)) {
      return BaseName(path) + " is open in another program; close it there and run haldor repair again";
    }
    if (HasInterruptedReplacement(path)) {
      FinishInterruptedReplacement(path, io);
      continue;  // the name holds the finished file now
    }
    held->path = path;
    // Moving the descriptor out keeps it open past the return, so the hold lasts until RepairData
    // clears its list or returns.
    held->fd = std::move(fd);
    return "";
  }
  return BaseName(path) + " could not be held";
}

// Writes `bytes` as `path` (aside, then swapped in).
bool WriteWhole(const std::string& path, const std::string& bytes, FileIo& io) {
  ReplacementFile::Options o;
  o.keep_mode = true;
  std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(path, o, io);
  return file && io.WriteAt(file->fd(), bytes.data(), bytes.size(), 0) && file->Commit();
}

// Stores the low byte first: 258 (0x102) becomes 02 01 00 00. The four bytes must already exist in
// `b`, since indexing does not make it grow.
void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The sound version of an examined table, with what it takes to make it.
struct Mended {
  std::string table;
  std::string memo;  // "" when the memo file stays as it is
  std::vector<std::string> done;
};

// Builds the new file contents in memory and touches no file. The header must be present, as it is
// dereferenced unchecked; RepairData skips tables without one. An empty `table` in the result
// means there is nothing to mend.
Mended Mend(const TableFindings& t) {
  Mended m;
  const DbfHeader& h = *t.header;
  std::string& out = m.table;
  // Header, whole records and one end mark make up the new file, so a torn tail drops out by not
  // being copied. With a 98-byte header and 3 records of 40 bytes, 218 bytes are copied and the
  // mark lands at offset 218.
  out.assign(t.bytes, 0, h.header_length);
  out.append(t.bytes, h.header_length, static_cast<size_t>(t.records) * h.record_length);
  out.push_back('\x1A');
  if (t.records != t.header_count) {
    m.done.push_back(t.label + ": the record count set to the " + std::to_string(t.records) +
                     " records the file holds (the header said " + std::to_string(t.header_count) + ")");
  }
  if (t.torn_bytes > 0) {
    m.done.push_back(t.label + ": the record cut short at the end (" + std::to_string(t.torn_bytes) +
                     " bytes) removed");
  }
  bool end_mark = false;
  for (const MemoFault& f : t.memo_faults) {
    if (f.pointer_lost) {
      // Record numbers start at 1 and the field offset counts from the start of the record. Record
      // 3 with a 98-byte header, 40-byte records and a field at offset 11 gives 98 + 80 + 11 =
      // 189.
      const size_t at = h.header_length + static_cast<size_t>(f.recno - 1) * h.record_length +
                        static_cast<size_t>(h.fields[static_cast<size_t>(f.field)].offset);
      // A memo pointer is ten characters wide in a dBASE table, and ten blanks mean the record has
      // no memo. The rest of the record stays as it was.
      std::memset(&out[at], ' ', 10);
      m.done.push_back(t.label + " record " + std::to_string(f.recno) + ": " + f.field_name +
                       " cleared, its text is lost (" + f.problem + ")");
    } else if (f.end_mark_lost && !end_mark) {
      // One mark at the end of the file ends whichever text runs up to it, so the flag makes sure
      // it is added and reported once, under the first record found.
      end_mark = true;
      m.done.push_back(t.memo_label + ": the end mark of the memo of record " + std::to_string(f.recno) +
                       " put back (" + f.problem + ")");
    }
  }
  // A lost header takes precedence over a lost end mark: the new image is one block holding only a
  // header, and none of the old memo bytes go into it. The next free block is 1 because the header
  // fills block 0.
  if (t.memo_header_lost) {
    m.memo.assign(DbtMemo::kBlockSize, '\0');
    m.memo[0] = 1;
    m.memo[16] = 0x03;
    m.done.push_back(t.memo_label + ": a new, empty memo file in place of one that " +
                     (t.memo_bytes.empty() ? std::string("was empty") : std::string("had lost its header")));
  } else if (end_mark) {
    m.memo = t.memo_bytes + "\x1A\x1A";
    // The next free block is the file size rounded up to whole blocks, so that new text cannot
    // land on the old. With 512-byte blocks and 1302 bytes the sum is (1302 + 511) / 512 = 3.
    const uint32_t next = static_cast<uint32_t>((m.memo.size() + DbtMemo::kBlockSize - 1) / DbtMemo::kBlockSize);
    Put32(m.memo, 0, next);
  }
  if (m.done.empty()) {
    // RepairData takes an empty table image as the sign to skip the swap, so a table with nothing
    // to report is neither rewritten nor given a .bak.
    m.table.clear();
    return m;
  }
  // The count of the records kept, no unfinished append, our code page, and
  // the change stamp moved on: whatever remembers the old table sees a
  // change.
  Put32(out, DbfHeader::kCountOffset, t.records);
  out[DbfHeader::kAppendFlagOffset] = 0;
  out[DbfHeader::kCodePageOffset] = static_cast<char>(DbfHeader::kCodePage437);
  // The stamp is decoded from the new image, which carries the header copied from the old file.
  // When none decodes, none is written.
  std::optional<TableStamp> stamp = TableStamp::Decode(out);
  if (stamp) TableStamp::EncodeStamp(stamp->change_stamp + 1, &out[TableStamp::kStampOffset]);
  return m;
}

// Writes the mended table (and memo file) aside, keeps the originals as
// .bak, and swaps the new files in. "" when done, else why not.
std::string SwapIn(const TableFindings& t, const Mended& m, FileIo& io) {
  // Both copies are written before a new file is created, so a failure here leaves the table and
  // its memo file as they were.
  if (!WriteWhole(t.path + ".bak", t.bytes, io)) return t.label + ".bak: " + std::strerror(errno);
  if (!m.memo.empty() && !t.memo_path.empty() && !WriteWhole(t.memo_path + ".bak", t.memo_bytes, io)) {
    return t.memo_label + ".bak: " + std::strerror(errno);
  }
  // The memo file and the table go into one commit because the pointers in the table must match
  // the blocks in the memo file. The list holds bare pointers, so the owning variables have to
  // live until the commit is over.
  std::vector<ReplacementFile*> files;
  std::unique_ptr<ReplacementFile> memo_file;
  if (!m.memo.empty()) {
    const std::string memo_path = t.memo_path.empty() ? DirectoryName(t.path) + "/" + t.memo_label : t.memo_path;
    memo_file = ReplacementFile::Create(memo_path, TableAsideOptions(), io);
    if (!memo_file || !io.WriteAt(memo_file->fd(), m.memo.data(), m.memo.size(), 0)) {
      return t.memo_label + ": " + std::strerror(errno);
    }
    files.push_back(memo_file.get());
  }
  std::unique_ptr<ReplacementFile> table_file = ReplacementFile::Create(t.path, TableAsideOptions(), io);
  if (!table_file || !io.WriteAt(table_file->fd(), m.table.data(), m.table.size(), 0)) {
    return t.label + ": " + std::strerror(errno);
  }
  // The new file is held from the start, so nobody opens it before we let go.
  TryLockRange(table_file->fd(), LockLayout::kOpenByte, 1, LockMode::kExclusive);
  files.push_back(table_file.get());
  try {
    CommitReplacement(t.path, files, io);
  } catch (const RuntimeFault& fault) {
    // A fault in the commit becomes the reason returned, so RepairData can list this table and go
    // on with the next.
    return fault.description();
  }
  return "";
}

// Rebuilds the indexes of one table from their keys, keeping each old file
// as .bak.
void Rebuild(const std::string& table, const std::vector<const IndexFindings*>& indexes, FileIo& io, DataRepair* out) {
  // The runtime belongs to this call alone: the table sits in its area 1, and the unique switch
  // set below affects no other runtime.
  Runtime rt;
  WorkArea& area = rt.work_areas().area(1);
  WorkArea::UseOptions o;
  o.exclusive = true;
  try {
    // The holds are already released at this point, so another program can have taken the table in
    // between. Every index of the table then gets its own line in `left`.
    if (!area.Use(table, o)) {
      for (const IndexFindings* ix : indexes) {
        out->left.push_back(ix->label + ": not rebuilt, " + BaseName(table) + " was opened by another program");
      }
      return;
    }
  } catch (const RuntimeFault& fault) {
    for (const IndexFindings* ix : indexes) out->left.push_back(ix->label + ": not rebuilt (" + fault.what() + ")");
    return;
  }
  for (const IndexFindings* ix : indexes) {
    try {
      FileDescriptor old(::open(ix->path.c_str(), O_RDONLY | O_CLOEXEC));
      std::string bytes;
      // An old index that can be read must be copied before it is overwritten, and a failed copy
      // skips this index only. One that cannot be opened or read has no copy made and is rebuilt
      // all the same.
      if (old.valid() && ReadToEnd(old.get(), &bytes) && !WriteWhole(ix->path + ".bak", bytes, io)) {
        out->left.push_back(ix->label + ": not rebuilt, its copy " + ix->label + ".bak could not be written");
        continue;
      }
      // IndexOn is not told about uniqueness in its arguments, so the switch is set anew for each
      // index; otherwise the setting of the previous one would carry over.
      rt.switches().unique = ix->unique;
      area.indexes().IndexOn(ix->key, ix->path);
      out->done.push_back(ix->label + ": rebuilt" + (ix->problem.empty() ? "" : " (" + ix->problem + ")"));
    } catch (const RuntimeFault& fault) {
      out->left.push_back(ix->label + ": not rebuilt (" + fault.what() + ")");
    }
  }
}

}  // namespace

// Tables come first and indexes second, because an index can only be compared with and rebuilt
// from records that are already mended. A table that fails is listed in `left` and the others
// still get their turn.
DataRepair RepairData(const std::string& dir) {
  DataRepair out;
  PosixFileIo io;
  const std::vector<std::string> paths = FilesWithExtension(dir, ".dbf");
  std::vector<HeldTable> held(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string why = Hold(paths[i], io, &held[i]);
    // The loop goes on after a failure, so `left` names every table that stands in the way and not
    // just the first.
    if (!why.empty()) out.left.push_back(std::move(why));
  }
  if (!out.left.empty()) {
    out.refused = true;
    return out;
  }

  std::vector<std::string> sound_tables;
  for (const std::string& path : paths) {
    TableFindings t;
    try {
      t = ExamineTable(path);
    } catch (const RuntimeFault& fault) {
      out.left.push_back(fault.description());
      // A table that is skipped stays out of `sound_tables`, so an index that is not one of the
      // known contact indexes cannot be matched to it by its key.
      continue;
    }
    if (!t.header) {
      out.left.push_back(t.header_problem + " (not repaired: the header cannot be read without guessing)");
      continue;
    }
    if (t.memo_missing) {
      out.left.push_back(t.memo_label + ": " + t.memo_problem + " (not repaired: put it back from a copy)");
      // The missing memo file does not keep the table itself from serving as a base for its
      // indexes.
      sound_tables.push_back(path);
      continue;
    }
    for (const MemoFault& f : t.memo_faults) {
      // Mend acts only on faults with one of these two flags, so the remaining ones are listed
      // here.
      if (!f.pointer_lost && !f.end_mark_lost) {
        out.left.push_back(t.label + " record " + std::to_string(f.recno) + ": " + f.problem + " (not repaired)");
      }
    }
    Mended m = Mend(t);
    if (!m.table.empty()) {
      std::string failure = SwapIn(t, m, io);
      if (!failure.empty()) {
        out.left.push_back(t.label + ": not repaired (" + failure + ")");
        continue;
      }
      // The sentences move to `done` only after the swap succeeded; before that they describe work
      // that has not reached the disk.
      for (std::string& line : m.done) out.done.push_back(std::move(line));
    }
    sound_tables.push_back(path);
  }
  held.clear();  // let go of the tables; the index rebuild opens them itself

  const std::vector<IndexFindings> indexes = ExamineIndexes(dir, sound_tables);
  // Grouping by table lets Rebuild open each table once for all its indexes. The pointers lead
  // into `indexes`, which must not change while they are in use.
  std::map<std::string, std::vector<const IndexFindings*>> by_table;
  for (const IndexFindings& ix : indexes) {
    // The test asks whether a table and a key are known, not whether there is a problem, so a
    // sound index is rebuilt too.
    if (ix.rebuildable()) {
      by_table[ix.table_path].push_back(&ix);
    } else {
      out.left.push_back(ix.label + ": " + ix.problem);
    }
  }
  for (const auto& [table, list] : by_table) Rebuild(table, list, io, &out);
  return out;
}

}  // namespace hal
