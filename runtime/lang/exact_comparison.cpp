#include "runtime/lang/exact_comparison.h"

#include "runtime/runtime.h"

namespace hal {

bool SwitchExactComparison(Runtime& rt, std::optional<bool> flag) {
  // The setting is what "AA" = "A" shows: equal only while exact comparison
  // is off. The switch is that very rule, so it is read directly.
  const bool before = rt.switches().exact;
  if (flag) rt.switches().exact = *flag;
  return before;
}

}  // namespace hal
