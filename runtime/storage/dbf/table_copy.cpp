/*
 * Copies and converts whole tables by streaming records from a source to a destination.
 * ForEachRecord reads the source in batches, a caller-supplied filter may drop records, and
 * AppendBatch gathers the resulting record images so the destination is extended in large steps.
 * CopyRecords keeps the record layout and only stores memo texts anew, while AppendFrom builds
 * each record field by field through Convert. The structure functions turn a field list into
 * records and back. A new destination is first created, then opened exclusively, filled and
 * closed.
 */
#include "runtime/storage/dbf/table_copy.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/same_file.h"
#include "runtime/storage/dbf/field_codec.h"
#include "runtime/storage/dbf/record_batches.h"

namespace hal {
namespace {

// Calls `fn` for every record of `t` in order, reading many records at a time.
template <typename Fn>
void ForEachRecord(const DbfTable& t, Fn fn) {
  // The views handed to `fn` point into this buffer and die with the next batch, so `fn` must copy
  // what it keeps. The last record number is taken once, before the loop: records appended
  // meanwhile, as when a table is appended to itself, are not visited.
  std::string chunk;
  for (RecordBatches batches(t, 1, t.record_count(), &chunk); batches.Next();) {
    for (uint32_t i = 0; i < batches.count(); ++i) fn(batches.first() + i, batches.record(i));
  }
}

// Collects records and appends them to a table many at a time.
class AppendBatch {
 public:
  explicit AppendBatch(DbfTable& dest) : dest_(dest) {}
  void Add(std::string_view record) {
    pending_.append(record);
    if (pending_.size() >= (256u << 10)) Flush();
  }
  // There is no flush on destruction, so the user must call this after the last Add() or the tail
  // below 256 KiB is lost. A result of 0 from AppendRecords() means the table was busy; batches
  // flushed before that are not undone here.
  void Flush() {
    if (pending_.empty()) return;
    if (dest_.AppendRecords(pending_) == 0)
      throw RuntimeFault(FaultKind::kInUse, dest_.label() + " is busy; not every record was appended");
    pending_.clear();
  }

 private:
  DbfTable& dest_;
  std::string pending_;
};

// With kCut, `*out` still holds the full text and the shortening is left to SetField(). With
// kNoFit, `*out` is not written and may hold the value of an earlier field.
enum class Converted { kOk, kCut, kNoFit };

// Converts a value read from field `from` for storing in field `to`.
Converted Convert(const Value& v, const DbfField& from, const DbfField& to, Value* out) {
  auto text = [&](std::string s) {
    // Only lost non-blank text counts as cut: "ABC" padded to 10 characters goes into a C 5 field
    // as kOk, while "ABCDEF" gives kCut.
    bool cut = to.type == 'C' && TrimTrailingBlanks(s).size() > static_cast<size_t>(to.width);
    *out = to.type == 'M' ? Value::Memo(s) : Value::Chars(s);
    return cut ? Converted::kCut : Converted::kOk;
  };
  const bool to_text = to.type == 'C' || to.type == 'M';
  switch (from.type) {
    case 'C':
    case 'M': {
      // The padding of a character field is dropped for a memo, so "ABC" from a C 10 field becomes
      // a three-byte text.
      if (to_text) return text(to.type == 'M' ? std::string(TrimTrailingBlanks(v.text())) : v.text());
      std::string t(TrimBlanks(v.text()));
      if (to.type == 'N') {
        // The text is decoded as if it were a field exactly as wide as itself: "12.5" is read with
        // width 4, whatever the target's width. Whether the number fits the real field is decided
        // later by SetField().
        DbfField probe = to;
        probe.width = static_cast<int>(t.size());
        Value n;
        DecodeField(probe, t, &n);
        *out = n;
        return Converted::kOk;
      }
      if (to.type == 'D') {
        int32_t day = SortableToDate(t);
        // Day 0 is the blank date. It is right for blank text, but for other text it means that no
        // date could be read.
        if (day == 0 && !t.empty()) return Converted::kNoFit;
        *out = Value::Date(day);
        return Converted::kOk;
      }
      if (to.type == 'L') {
        char c = t.empty() ? ' ' : t[0];
        *out = Value::Logical(c == 'T' || c == 't' || c == 'Y' || c == 'y');
        return Converted::kOk;
      }
      return Converted::kNoFit;
    }
    case 'N':
      if (to.type == 'N') {
        *out = v;
        return Converted::kOk;
      }
      if (to_text) {
        // Formatting with the source field's width and decimals keeps the digits as the source
        // shows them: 12.5 from an N 8,2 field becomes "12.50".
        std::optional<std::string> s = FormatFieldNumber(v.number(), from.width, from.decimals);
        return text(s ? std::string(TrimBlanks(*s)) : std::string());
      }
      return Converted::kNoFit;
    case 'D':
      if (to.type == 'D') {
        *out = v;
        return Converted::kOk;
      }
      if (to_text) return text(v.day() == 0 ? std::string() : DateToSortable(v.day()));
      return Converted::kNoFit;
    case 'L':
      if (to.type == 'L') {
        *out = v;
        return Converted::kOk;
      }
      if (to_text) return text(v.logical() ? "T" : "F");
      return Converted::kNoFit;
  }
  return Converted::kNoFit;
}

}  // namespace

std::vector<DbfField> StructureExtendedFields() {
  return {NormalizedField("FIELD_NAME", 'C', 10, 0), NormalizedField("FIELD_TYPE", 'C', 1, 0),
          NormalizedField("FIELD_LEN", 'N', 3, 0), NormalizedField("FIELD_DEC", 'N', 3, 0)};
}

void CopyStructureExtended(const DbfTable& source, const std::string& dest, const DbfTable::Options& options) {
  DbfTable::Create(dest, StructureExtendedFields(), options);
  DbfTable::Options o = options;
  o.exclusive = true;
  o.sync = DbfTable::SyncMode::kDeferred;
  auto out = DbfTable::Open(dest, o);
  for (const DbfField& f : source.fields()) {
    // The field positions 0 to 3 used below rely on the order in StructureExtendedFields().
    std::string rec = out->BlankRecord();
    out->SetField(&rec, 0, Value::Chars(f.name));
    out->SetField(&rec, 1, Value::Chars(std::string(1, f.type)));
    out->SetField(&rec, 2, Value::Number(f.width));
    out->SetField(&rec, 3, Value::Number(f.decimals));
    out->AppendRecord(rec);
  }
  out->Close();
}

std::vector<DbfField> ReadStructureExtended(const DbfTable& structure) {
  const int name = structure.FieldIndex("FIELD_NAME");
  const int type = structure.FieldIndex("FIELD_TYPE");
  const int len = structure.FieldIndex("FIELD_LEN");
  const int dec = structure.FieldIndex("FIELD_DEC");
  if (name < 0 || type < 0 || len < 0 || dec < 0)
    throw RuntimeFault(FaultKind::kBadArgument, structure.label() + " is not a structure file");
  std::vector<DbfField> fields;
  std::string rec;
  Value v;
  for (uint32_t r = 1; r <= structure.record_count(); ++r) {
    structure.ReadRecord(r, &rec);
    if (DbfTable::IsDeleted(rec)) continue;
    structure.GetField(rec, name, &v);
    std::string n(TrimBlanks(v.text()));
    structure.GetField(rec, type, &v);
    std::string t(TrimBlanks(v.text()));
    structure.GetField(rec, len, &v);
    double width = v.is_number() ? v.number() : 0;
    structure.GetField(rec, dec, &v);
    double decimals = v.is_number() ? v.number() : 0;
    // Limiting the range first keeps the casts to int below well defined; a width of 10000 becomes
    // 0. For D, L and M the width does not matter, since theirs is fixed.
    if (width < 0 || width > 9999) width = 0;
    if (decimals < 0 || decimals > 9999) decimals = 0;
    fields.push_back(NormalizedField(n, t.empty() ? ' ' : t[0], static_cast<int>(width), static_cast<int>(decimals)));
  }
  return fields;
}

void CreateFromStructure(const DbfTable& structure, const std::string& dest, const DbfTable::Options& options) {
  // The field list is read before Create() runs, so a table that is no structure file throws
  // before `dest` is touched.
  DbfTable::Create(dest, ReadStructureExtended(structure), options);
}

uint32_t CopyRecords(const DbfTable& source, const std::string& dest, const RecordFilter& filter,
                     const DbfTable::Options& options) {
  // This must come before Create(), which would otherwise write a new, empty table over the
  // source.
  if (SameFile(source.path(), ResolveFileName(dest)))
    throw RuntimeFault(FaultKind::kBadArgument, "Cannot copy " + source.label() + " onto itself");
  DbfTable::Create(dest, source.fields(), options);
  DbfTable::Options o = options;
  o.exclusive = true;
  // The caller's options may ask for read-only use, but the new table has to be filled.
  o.read_only = false;
  o.sync = DbfTable::SyncMode::kDeferred;
  auto out = DbfTable::Open(dest, o);
  AppendBatch batch(*out);
  std::string rec;
  Value memo;
  uint32_t copied = 0;
  ForEachRecord(source, [&](uint32_t recno, std::string_view in) {
    if (filter && !filter(recno, in)) return;
    // The layouts are identical, so the raw bytes can be taken over, deletion mark included; only
    // memo fields need more work.
    rec.assign(in);
    for (int i = 0; i < source.field_count(); ++i) {
      const DbfField& f = source.fields()[static_cast<size_t>(i)];
      if (f.type != 'M') continue;
      source.GetField(in, i, &memo);
      // The copied 10 bytes are a block number in the source's memo file and mean nothing in the
      // new one. They are blanked in `rec` before SetField() stores the text there; `in` keeps the
      // old number, which GetField() needs.
      std::memset(rec.data() + f.offset, ' ', 10);
      out->SetField(&rec, i, memo);
    }
    batch.Add(rec);
    ++copied;
  });
  // The remaining records must reach the table before it is closed.
  batch.Flush();
  out->Close();
  return copied;
}

AppendResult AppendFrom(DbfTable& dest, const DbfTable& source, const RecordFilter& filter) {
  AppendResult result;
  std::vector<int> from(dest.fields().size(), -1);
  // Maps each destination field to its source field by name; a negative index marks one without a
  // namesake, which keeps its blank from BlankRecord().
  for (size_t i = 0; i < dest.fields().size(); ++i) from[i] = source.FieldIndex(dest.fields()[i].name);
  std::string out;
  Value v, converted;
  AppendBatch batch(dest);
  ForEachRecord(source, [&](uint32_t recno, std::string_view in) {
    if (filter && !filter(recno, in)) return;
    out = dest.BlankRecord();
    DbfTable::SetDeleted(&out, DbfTable::IsDeleted(in));
    for (size_t i = 0; i < from.size(); ++i) {
      if (from[i] < 0) continue;
      const DbfField& sf = source.fields()[static_cast<size_t>(from[i])];
      const DbfField& df = dest.fields()[i];
      source.GetField(in, from[i], &v);
      Converted c = Convert(v, sf, df, &converted);
      // The order of the test matters: after kNoFit, `converted` may be stale and must not reach
      // SetField(). A refused value leaves the field blank and the record is still appended. A
      // value is counted as cut only once it is stored, so never under both figures.
      if (c == Converted::kNoFit || !dest.SetField(&out, static_cast<int>(i), converted)) {
        ++result.not_fitting;
        continue;
      }
      if (c == Converted::kCut) ++result.cut;
    }
    batch.Add(out);
    ++result.appended;
  });
  batch.Flush();
  return result;
}

}  // namespace hal
