// The toolkit's colour variables (C_POPCOL, C_POPMENU, ...) as the windows
// take them: a text, or nothing when the variable is missing or not a text
// (the window then keeps the current colour setting).
#ifndef HALDOR_UI_HELPERS_TOOLKIT_COLOR_H_
#define HALDOR_UI_HELPERS_TOOLKIT_COLOR_H_

#include <optional>
#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The value of the visible variable `name` when it is a text.
std::optional<std::string> ToolkitColor(Runtime& rt, std::string_view name);

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_TOOLKIT_COLOR_H_
