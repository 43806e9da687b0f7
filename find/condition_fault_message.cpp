/*
 * Shows a condition's fault report as one message, each report line becoming one character
 * argument in the same order.
 */
#include "find/condition_fault_message.h"

#include <string>
#include <vector>

#include "find/query_condition.h"
#include "runtime/lang/value.h"
#include "ui/dialogs/message_box.h"

namespace hal {

void ShowConditionFault(Runtime& rt, const GuardedCondition& condition) {
  std::vector<Value> args;
  for (const std::string& line : condition.FaultReport()) args.push_back(Value::Chars(line));
  ui::ShowMessage(rt, args);
}

}  // namespace hal
