#include "runtime/lang/get_field.h"

#include <cctype>

#include "runtime/core/fault.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

GetField GetField::Resolve(Runtime& rt, std::string_view name, int row, int col, std::string_view picture,
                           std::string_view valid) {
  GetField g;
  g.row = row;
  g.col = col;
  g.picture = std::string(picture);
  g.valid = std::string(valid);
  name = Trim(name);
  std::string_view alias;
  size_t arrow = name.find("->");
  std::string_view bare = name;
  if (arrow != std::string_view::npos) {
    alias = Trim(name.substr(0, arrow));
    bare = Trim(name.substr(arrow + 2));
  }
  bool memvar_only = Upper(alias) == "M";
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
      g.name = Upper(bare);
      return g;
    }
  }
  throw RuntimeFault(FaultKind::kUndefined, "Variable does not exist: " + Upper(bare));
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
