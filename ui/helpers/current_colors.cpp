/*
 * Turns the console's current colour setting into screen attributes, offers these as registered
 * functions, and puts a saved setting back. Both attribute readers take the setting text from
 * SetColor and leave its parsing to the color_attribute helpers.
 */
#include "ui/helpers/current_colors.h"

#include <span>

#include "runtime/lang/function_registry.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/color_attribute.h"

namespace hal::ui {

int CurrentStandardAttribute(Console& console) { return StandardAttribute(console.SetColor("")); }

int CurrentEnhancedAttribute(Console& console) { return EnhancedAttribute(console.SetColor("")); }

void RestoreColor(Console& console, std::string_view setting) {
  if (setting.empty()) return;
  // Reset comes first so that pairs the setting does not name keep nothing of the colours in force
  // before.
  console.colors().Reset();
  console.colors().Apply(setting);
}

void RegisterColorFunctions(FunctionRegistry& registry) {
  registry.Register(FunctionInfo{
      "STANDARD", [](Runtime& rt, std::span<Value>) { return Value::Number(CurrentStandardAttribute(rt.console())); },
      FunctionKind::kProgram, 0, 0, FunctionEffect::kConsole, Type::kNumber});
  registry.Register(FunctionInfo{
      "ENHANCED", [](Runtime& rt, std::span<Value>) { return Value::Number(CurrentEnhancedAttribute(rt.console())); },
      FunctionKind::kProgram, 0, 0, FunctionEffect::kConsole, Type::kNumber});
}

}  // namespace hal::ui
