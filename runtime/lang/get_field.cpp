#include "runtime/lang/get_field.h"

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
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
  bool memvar_only = AsciiUpper(alias) == "M";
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
  return v != nullptr ? *v : Value();
}

bool GetField::Write(Runtime& rt, const Value& value) const {
  if (is_field) return rt.field_access() != nullptr && rt.field_access()->WriteField(binding, value);
  rt.memvars().Assign(name, value);
  return true;
}

}  // namespace hal
