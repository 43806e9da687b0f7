// What the expression evaluator needs from the table engine: naming a field
// of the current or of an aliased work area, and reading it from the current
// record. The work areas implement it; tests use a small in-memory stand-in.
#ifndef HALDOR_RUNTIME_LANG_FIELD_ACCESS_H_
#define HALDOR_RUNTIME_LANG_FIELD_ACCESS_H_

#include <cstdint>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

// A resolved field: the work area (numbered from 1) and the field's position
// in that table (0-based).
struct FieldBinding {
  int area = 0;
  int field = -1;
};

class FieldAccess {
 public:
  virtual ~FieldAccess() = default;

  // Resolves `name` (any case) as a field of the work area whose alias is
  // `alias` (any case), or of the current area when `alias` is empty.
  // Returns false when there is no such area, table or field.
  virtual bool ResolveField(std::string_view alias, std::string_view name, FieldBinding* out) = 0;

  // Reads the bound field of its area's current record into `out`, reusing
  // its storage. At end of file the field reads as blank (blank-padded text,
  // zero, blank date, .F., empty memo).
  virtual void ReadField(const FieldBinding& binding, Value* out) = 0;

  // Replaces the bound field of its area's current record (a GET on a field,
  // an assignment). Returns false with nothing changed when the value does
  // not fit the field's type or there is no current record.
  virtual bool WriteField(const FieldBinding& binding, const Value& value) = 0;

  // Changes whenever a resolution could come out differently: a table opened
  // or closed, another area selected. Compiled expressions re-resolve their
  // field names when it changes.
  virtual uint64_t binding_generation() const = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_FIELD_ACCESS_H_
