// SETEXACT: reads, and optionally switches, exact string comparison.
#ifndef HALDOR_UI_HELPERS_EXACT_COMPARISON_H_
#define HALDOR_UI_HELPERS_EXACT_COMPARISON_H_

#include <optional>

namespace hal {
class Runtime;
}

namespace hal::ui {

// Returns the setting before the call; with a flag, switches exact
// comparison to it.
bool SwitchExactComparison(Runtime& rt, std::optional<bool> flag = std::nullopt);

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_EXACT_COMPARISON_H_
