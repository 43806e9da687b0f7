// SETEXACT: reads, and optionally switches, exact string comparison.
#ifndef HALDOR_RUNTIME_LANG_EXACT_COMPARISON_H_
#define HALDOR_RUNTIME_LANG_EXACT_COMPARISON_H_

#include <optional>

namespace hal {

class Runtime;

// Returns the setting before the call; with a flag, switches exact
// comparison to it.
bool SwitchExactComparison(Runtime& rt, std::optional<bool> flag = std::nullopt);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_EXACT_COMPARISON_H_
