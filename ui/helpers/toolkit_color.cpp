/*
 * Looks the variable up by name and hands out a copy of its text, not a reference into the store.
 */
#include "ui/helpers/toolkit_color.h"

#include "runtime/runtime.h"

namespace hal::ui {

std::optional<std::string> ToolkitColor(Runtime& rt, std::string_view name) {
  const Value* v = rt.memvars().Find(name);
  if (v == nullptr || !v->is_text()) return std::nullopt;
  return v->text();
}

}  // namespace hal::ui
