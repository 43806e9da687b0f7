/*
 * Finds the index files of a directory, ties each to a table and a key, and compares its entries
 * with the records. ExamineIndexes takes key and table from the list of contact indexes when the
 * file name is known there, and otherwise from the key stored in the header, tried on the given
 * tables by TablesForKey. CompareWithTable then walks the index and returns the first disagreement
 * it meets. Tables are opened read-only in a short-lived Runtime, so nothing stays open between
 * files.
 */
#include "maintenance/index_findings.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <memory>

#include "contacts/contact_indexes.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/file_names.h"
#include "runtime/core/full_io.h"
#include "runtime/core/path_names.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/index/index_file.h"
#include "runtime/storage/index/index_format.h"
#include "runtime/storage/index/index_key.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

// The tables of the contact data, by the work area kContactIndexes names.
const char* ContactTableOfArea(int area) { return area == 1 ? "NAME.DBF" : "STATE.DBF"; }

// Gives false when the file cannot be opened, is shorter than the smallest page or has a header
// that does not decode; DecodeIndexHeader reports success as an empty text.
bool ReadIndexHeader(const std::string& path, IndexHeader* out) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return false;
  std::string bytes(kMaxIndexPageSize, '\0');
  size_t n = 0;
  // The buffer has the size of the largest page, and a file may well be shorter than that, so the
  // bytes that arrived decide and not the result of the call.
  ReadFullyAt(fd.get(), bytes.data(), bytes.size(), 0, &n);
  if (n < kMinIndexPageSize) return false;
  return DecodeIndexHeader(reinterpret_cast<const uint8_t*>(bytes.data()), n, out).empty();
}

// Opens `table` read-only in area 1 of `rt`; false when it cannot be.
bool UseForReading(Runtime& rt, const std::string& table) {
  WorkArea::UseOptions o;
  o.read_only = true;
  try {
    return rt.work_areas().area(1).Use(table, o);
  } catch (const RuntimeFault&) {
    return false;
  }
}

// The tables the key text evaluates on to the type and length given.
std::vector<std::string> TablesForKey(const std::vector<std::string>& tables, const IndexHeader& header) {
  std::vector<std::string> out;
  for (const std::string& table : tables) {
    // Each candidate gets a fresh runtime, so nothing from the table tried before is open when the
    // key compiles.
    Runtime rt;
    if (!UseForReading(rt, table)) continue;
    try {
      std::shared_ptr<Expression> key = Expression::Compile(rt, header.key_expression);
      // A key text read from a file runs only if it calls nothing a key may not.
      if (!key->ImpureCall(rt).empty()) continue;
      // The key is tried on the record the table stands on after opening. Type and length must
      // both match: a key giving 20 characters does not fit a file that holds keys of 25. A fault,
      // such as a name the table lacks, just means that this table is no match.
      const Value& v = key->Evaluate(rt);
      if (KeyTypeOf(v) == header.key_type && KeyLengthOf(v) == header.key_length) out.push_back(table);
    } catch (const RuntimeFault&) {
    }
  }
  return out;
}

// What is wrong between the index file and its table; "" when they agree.
std::string CompareWithTable(const IndexFindings& ix) {
  Runtime rt;
  if (!UseForReading(rt, ix.table_path)) return "";  // the table's own check tells why
  WorkArea& area = rt.work_areas().area(1);
  std::unique_ptr<IndexFile> file;
  try {
    file = IndexFile::Open(ix.path);
    // The pages are verified before the walk below relies on them to lead from entry to entry.
    file->Verify();
  } catch (const RuntimeFault& fault) {
    return std::string("it is damaged (") + fault.what() + ")";
  }
  if (file->key_expression() != ix.key) {
    return "it is built on \"" + file->key_expression() + "\" instead of \"" + ix.key + "\"";
  }
  const uint32_t count = area.LastRec();
  const std::string table = BaseName(ix.table_path);
  // A unique index leaves out records whose key is already there, so only an ordinary one must
  // have as many entries as the table has records.
  if (!file->unique() && file->entry_count() != count) {
    return "it holds " + std::to_string(file->entry_count()) + " entries for the " + std::to_string(count) +
           " records of " + table;
  }
  std::shared_ptr<Expression> key;
  try {
    key = Expression::Compile(rt, ix.key);
  } catch (const RuntimeFault& fault) {
    return std::string("its key does not compile (") + fault.what() + ")";
  }
  // One slot more than there are records lets the record number serve as the position; slot 0
  // stays unused.
  std::vector<bool> seen(count + 1, false);
  std::string expected;
  for (bool more = file->First(); more; more = file->Next()) {
    const uint32_t recno = file->recno();
    // This test must come before `seen` is indexed, since the number comes from the file and may
    // lie outside the vector.
    if (recno == 0 || recno > count)
      return "an entry names record " + std::to_string(recno) + ", which " + table + " lacks";
    // With the entry count already equal to the record count, ruling out doubles also rules out
    // gaps. For 3 records and the entries 1, 3, 3 the count agrees, and the second 3 gives the
    // missing record 2 away.
    if (seen[recno]) return "record " + std::to_string(recno) + " has two entries";
    seen[recno] = true;
    area.Goto(recno);
    try {
      // Encoding with the type and length of the file gives the key in its stored form, so a plain
      // comparison of the bytes decides.
      EncodeKey(key->Evaluate(rt), file->key_type(), file->key_length(), &expected);
    } catch (const RuntimeFault& fault) {
      return std::string("its key fails on record ") + std::to_string(recno) + " (" + fault.what() + ")";
    }
    if (expected != file->key()) return "the entry of record " + std::to_string(recno) + " has the wrong key";
  }
  return "";
}

}  // namespace

// A directory that cannot be opened gives an empty list, the same as one without matches. The name
// must be longer than the extension, so a file called just ".dbf" is left out. Sorting is needed
// because readdir promises no order.
std::vector<std::string> FilesWithExtension(const std::string& dir, const std::string& extension) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return out;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() > extension.size() &&
        EqualsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension)) {
      out.push_back(dir + "/" + name);
    }
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// Each index file yields one finding, sound or not. The first problem found is the one kept, and
// an empty `problem` means index and table agree.
std::vector<IndexFindings> ExamineIndexes(const std::string& dir, const std::vector<std::string>& tables) {
  std::vector<IndexFindings> out;
  for (const std::string& path : FilesWithExtension(dir, ".ntx")) {
    IndexFindings ix;
    ix.path = path;
    ix.label = BaseName(path);
    const std::string name = AsciiUpper(ix.label);
    // A known name settles key and table without the header, so a contact index with a damaged
    // header can still be rebuilt.
    for (const ContactIndex& known : kContactIndexes) {
      if (name != known.file) continue;
      ix.key = known.key;
      ix.table_path = FindFileAnyCase(dir + "/" + ContactTableOfArea(known.area));
    }
    IndexHeader header;
    const bool header_read = ReadIndexHeader(path, &header);
    // With an unreadable header `unique` stays false, and a rebuild then makes an ordinary index.
    if (header_read) ix.unique = header.unique;
    if (ix.key.empty() && header_read) {
      ix.key = header.key_expression;
      // Only a table that is the one the key fits: a rebuild over another
      // would throw a sound index away.
      const std::vector<std::string> fitting = TablesForKey(tables, header);
      if (fitting.size() == 1) ix.table_path = fitting[0];
      if (fitting.size() > 1)
        ix.problem = "its key fits more than one table here, so which one it belongs to is unknown";
    }
    if (!header_read) {
      ix.problem = "its header is damaged";
    }
    if (ix.table_path.empty()) {
      if (ix.problem.empty()) ix.problem = "it belongs to none of the tables here";
      // The ending is added only when no key is known. An unknown index with a damaged header
      // reads "its header is damaged; its key is unknown, so it cannot be rebuilt".
      ix.problem += ix.key.empty() ? "; its key is unknown, so it cannot be rebuilt" : "";
    } else {
      std::string found = CompareWithTable(ix);
      // A damaged header noted above stays the reported problem, whatever the comparison says.
      if (ix.problem.empty()) ix.problem = std::move(found);
    }
    out.push_back(std::move(ix));
  }
  return out;
}

}  // namespace hal
