// One pending entry field (@ r, c GET var PICTURE p VALID text): where it
// sits, what it edits, how input is masked and checked.
#ifndef HALDOR_RUNTIME_LANG_GET_FIELD_H_
#define HALDOR_RUNTIME_LANG_GET_FIELD_H_

#include <string>
#include <string_view>

#include "runtime/lang/field_access.h"
#include "runtime/lang/value.h"

namespace hal {

class Runtime;

struct GetField {
  std::string name;       // READVAR(): the variable or field name in upper case
  bool is_field = false;  // a field of a work area rather than a memory variable
  FieldBinding binding;   // the field, when is_field
  int row = 0;
  int col = 0;
  std::string picture;  // the PICTURE text, "" for none
  std::string valid;    // the VALID condition text, "" for none
  size_t element = 0;   // for NAME[k], the element k (from 1) of the array NAME; 0 otherwise

  // Names a variable or field for a GET: "name" is a visible memory variable
  // when one exists, else a field of the current work area; "m->name" is
  // always a variable, "alias->name" always a field; "name[k]" is element k
  // of the array variable `name`, the index an expression evaluated now.
  // Throws RuntimeFault (kUndefined) when there is no such variable or
  // field, (kBadArgument) when `name` is no array or k is out of its range.
  static GetField Resolve(Runtime& rt, std::string_view name, int row, int col, std::string_view picture,
                          std::string_view valid);

  // The current value of the variable or field.
  Value Read(Runtime& rt) const;
  // Stores a value into the variable or field. Returns false when the field
  // refused it (wrong type, no current record).
  bool Write(Runtime& rt, const Value& value) const;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_GET_FIELD_H_
