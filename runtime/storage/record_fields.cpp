// RecordFields: the structure and the fields of the current record by name.
#include "runtime/storage/record_fields.h"

#include "runtime/core/fault.h"

namespace hal {

std::string RecordFields::FieldName(int n) const {
  if (!table_ || n < 1 || n > table_->field_count()) return "";
  return table_->fields()[static_cast<size_t>(n - 1)].name;
}

Value RecordFields::GetField(std::string_view name) const {
  int field = FieldIndex(name);
  if (field < 0) throw RuntimeFault(FaultKind::kUndefined, "Variable does not exist: " + std::string(name));
  Value v;
  ReadField(field, &v);
  return v;
}

}  // namespace hal
