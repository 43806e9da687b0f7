#include "ui/input/edit_picture.h"

#include <algorithm>

#include "runtime/core/ascii_text.h"
#include "runtime/lang/field_access.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"

namespace hal::ui {

std::string EditPicture(const Value& value) {
  switch (value.type()) {
    case Type::kCharacter: return "@KS" + std::to_string(std::min(value.text().size(), kEditPictureMaxColumns));
    case Type::kNumber: {
      const std::string shown = ValueToText(value);
      const size_t point = shown.find('.');
      if (point == std::string::npos) return std::string(shown.size(), '9');
      return std::string(point, '9') + "." + std::string(shown.size() - point - 1, '9');
    }
    default: return "";
  }
}

std::string EditPicture(Runtime& rt, std::string_view name) {
  // The name is read as an expression reads it: a field of the current work
  // area (or of the aliased one) before a memory variable; "M->" names a
  // variable only.
  name = TrimBlanks(name);
  std::string_view alias;
  std::string_view bare = name;
  const size_t arrow = name.find("->");
  if (arrow != std::string_view::npos) {
    alias = TrimBlanks(name.substr(0, arrow));
    bare = TrimBlanks(name.substr(arrow + 2));
  }
  const bool variable_only = alias == "M" || alias == "m";
  FieldAccess* fields = rt.field_access();
  FieldBinding binding;
  if (!variable_only && fields != nullptr && fields->ResolveField(alias, bare, &binding)) {
    Value value;
    fields->ReadField(binding, &value);
    return EditPicture(value);
  }
  if (!alias.empty() && !variable_only) return "";
  const Value* variable = rt.memvars().Find(bare);
  return variable != nullptr ? EditPicture(*variable) : "";  // neither: nothing to shape
}

}  // namespace hal::ui
