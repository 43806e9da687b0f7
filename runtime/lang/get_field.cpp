/*
 * Ties the name in a GET to a memory variable, an array element or a work area field, then reads
 * and writes through that choice. Resolve decides once: a field keeps its binding, while a
 * variable keeps only its name and is looked up again at each Read and Write. Both therefore allow
 * for a variable that has gone, or an array that has become shorter, in the meantime.
 */
#include "runtime/lang/get_field.h"

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"

namespace hal {

GetField GetField::Resolve(Runtime& rt, std::string_view name, int row, int col, std::string_view picture,
                           std::string_view valid) {
  GetField g;
  g.row = row;
  g.col = col;
  g.picture = std::string(picture);
  g.valid = std::string(valid);
  name = TrimBlanks(name);
  std::string_view alias;
  size_t arrow = name.find("->");
  std::string_view bare = name;
  if (arrow != std::string_view::npos) {
    alias = TrimBlanks(name.substr(0, arrow));
    bare = TrimBlanks(name.substr(arrow + 2));
  }
  // "m->total" gives the alias "m" and the bare name "total"; if no such variable exists, no field
  // of that name is tried.
  bool memvar_only = AsciiUpper(alias) == "M";
  // NAME[k]: an element of an array variable.
  const size_t open = bare.find('[');
  if (open != std::string_view::npos && !bare.empty() && bare.back() == ']') {
    const std::string_view array_name = TrimBlanks(bare.substr(0, open));
    // For names[2], `open` is 5 and the size is 8, so the index text is the 8 - 5 - 2 = 1
    // character after the bracket.
    const std::string_view index_text = bare.substr(open + 1, bare.size() - open - 2);
    // With an alias other than M the array stays null, so a subscript on a field ends in the
    // kUndefined fault.
    const Value* array = alias.empty() || memvar_only ? rt.memvars().Find(array_name) : nullptr;
    if (array == nullptr)
      throw RuntimeFault(FaultKind::kUndefined, "Variable does not exist: " + AsciiUpper(array_name));
    if (!array->is_array()) throw RuntimeFault(FaultKind::kBadArgument, AsciiUpper(array_name) + " is not an array");
    const Value index = EvaluateText(rt, index_text);
    if (!index.is_number() || !array->array().InRange(index.number())) {
      throw RuntimeFault(FaultKind::kBadArgument, "Array index out of range: " + AsciiUpper(bare));
    }
    g.name = MemvarStore::Normalize(array_name);
    g.element = static_cast<size_t>(index.number());
    return g;
  }
  if (alias.empty() || memvar_only) {
    if (rt.memvars().Find(bare) != nullptr) {
      g.name = MemvarStore::Normalize(bare);
      return g;
    }
  }
  if (!memvar_only && rt.field_access() != nullptr) {
    FieldBinding binding;
    if (rt.field_access()->ResolveField(alias, bare, &binding)) {
      g.is_field = true;
      g.binding = binding;
      g.name = AsciiUpper(bare);
      return g;
    }
  }
  throw RuntimeFault(FaultKind::kUndefined, "Variable does not exist: " + AsciiUpper(bare));
}

Value GetField::Read(Runtime& rt) const {
  if (is_field) {
    Value v;
    if (rt.field_access() != nullptr) rt.field_access()->ReadField(binding, &v);
    return v;
  }
  const Value* v = rt.memvars().Find(name);
  if (v == nullptr) return Value();
  if (element == 0) return *v;
  // Elements count from 1, so an element equal to the size is the last one and still valid.
  if (!v->is_array() || element > v->array().size()) return Value();
  return v->array().at(element);
}

bool GetField::Write(Runtime& rt, const Value& value) const {
  if (is_field) return rt.field_access() != nullptr && rt.field_access()->WriteField(binding, value);
  if (element == 0) {
    rt.memvars().Assign(name, value);
    return true;
  }
  Value* v = rt.memvars().Find(name);
  // An element is stored only where it already exists; the array is not grown to hold it.
  if (v == nullptr || !v->is_array() || element > v->array().size()) return false;
  v->array().at(element) = value;
  return true;
}

}  // namespace hal
