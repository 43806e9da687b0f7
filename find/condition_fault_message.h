// The message that ends a run whose condition could not be evaluated.
#ifndef HALDOR_FIND_CONDITION_FAULT_MESSAGE_H_
#define HALDOR_FIND_CONDITION_FAULT_MESSAGE_H_

namespace hal {

class GuardedCondition;
class Runtime;

// MSG with the lines of condition.FaultReport(). The caller switches output
// back to the screen first.
void ShowConditionFault(Runtime& rt, const GuardedCondition& condition);

}  // namespace hal

#endif  // HALDOR_FIND_CONDITION_FAULT_MESSAGE_H_
