// The fields of a work area's table (runtime/storage/work_area.h): its
// structure, and the values of the record the area's RecordCursor is on -
// or the record being scanned there, as keys, filters and conditions read
// it.
#ifndef HALDOR_RUNTIME_STORAGE_RECORD_FIELDS_H_
#define HALDOR_RUNTIME_STORAGE_RECORD_FIELDS_H_

#include <span>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/record_cursor.h"

namespace hal {

class RecordFields {
 public:
  // The fields of the record `cursor` is on. No table until Attach().
  explicit RecordFields(const RecordCursor& cursor) : cursor_(cursor) {}
  RecordFields(const RecordFields&) = delete;
  RecordFields& operator=(const RecordFields&) = delete;

  // FCOUNT() and the structure; 0 / empty when nothing is open.
  int FieldCount() const { return table_ ? table_->field_count() : 0; }
  // The fields in table order (name, type, width, decimals).
  std::span<const DbfField> fields() const {
    return table_ ? std::span<const DbfField>(table_->fields()) : std::span<const DbfField>();
  }
  // FIELDNAME(n), 1-based; "" out of range.
  std::string FieldName(int n) const;
  // The 0-based position of a field (any case); -1 when there is none.
  int FieldIndex(std::string_view name) const { return table_ ? table_->FieldIndex(name) : -1; }

  // Reads field `field` (0-based) of the current record (or the record
  // being scanned); blank at end of file or when nothing is open. Memo
  // fields read as Value::Memo.
  void ReadField(int field, Value* out) const {
    if (!table_) {
      *out = Value::Nil();
      return;
    }
    table_->GetField(cursor_.view(), field, out);
  }
  // The field of that name (any case). Throws RuntimeFault(kUndefined) when
  // there is none.
  Value GetField(std::string_view name) const;
  // Why memo field `field` (0-based) of the current record cannot be read
  // whole (DbfTable::MemoDamage()); "" when it can, or it is no memo.
  std::string MemoDamage(int field) const { return table_ ? table_->MemoDamage(cursor_.view(), field) : std::string(); }

  // Serves `table`, just opened in the area.
  void Attach(const DbfTable& table) { table_ = &table; }
  // Forgets the table before it is closed.
  void Detach() { table_ = nullptr; }

 private:
  const RecordCursor& cursor_;
  const DbfTable* table_ = nullptr;  // the area's open table; nullptr when none
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_RECORD_FIELDS_H_
