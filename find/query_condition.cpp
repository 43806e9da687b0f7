/*
 * Checks a condition text by its type and evaluates it under guard, turning exceptions into a
 * stored description. The constructor compiles once, Test evaluates for the current record, and
 * the first fault stays in force for later calls.
 */
#include "find/query_condition.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

// The widest line of the fault message; longer descriptions are cut into
// several lines so that the box stays on the screen.
constexpr size_t kFaultLineWidth = 60;
// Counts the description lines: the title is already in the list, so the loop stops after five
// slices, 300 characters, and the closing line makes seven.
constexpr size_t kFaultLines = 5;

}  // namespace

bool ConditionFitsTable(Runtime& rt, std::string_view text) {
  const std::string type = TypeOfText(rt, text);
  return type == "L" || type == "UI";
}

GuardedCondition::GuardedCondition(Runtime& rt, std::string_view text) : rt_(rt) {
  if (TrimBlanks(text).empty()) return;
  try {
    compiled_ = Expression::Compile(rt, text);
  } catch (const std::exception& e) {
    fault_ = e.what();
    // A non-empty text is what marks a fault, so an exception without a message needs one here or
    // failed() would answer false.
    if (fault_.empty()) fault_ = "the condition does not compile";
  }
}

GuardedCondition::~GuardedCondition() = default;

ConditionVerdict GuardedCondition::Test() {
  if (failed()) return ConditionVerdict::kFault;
  if (!compiled_) return ConditionVerdict::kMatch;
  try {
    return compiled_->EvaluateCondition(rt_) ? ConditionVerdict::kMatch : ConditionVerdict::kNoMatch;
  } catch (const std::exception& e) {
    fault_ = e.what();
    if (fault_.empty()) fault_ = "the condition could not be evaluated";
    compiled_.reset();
    return ConditionVerdict::kFault;
  }
}

std::vector<std::string> GuardedCondition::FaultReport() const {
  std::vector<std::string> lines{std::string(kFaultTitle)};
  for (size_t at = 0; at < fault_.size() && lines.size() <= kFaultLines; at += kFaultLineWidth) {
    lines.push_back(fault_.substr(at, kFaultLineWidth));
  }
  lines.push_back("The run was stopped.");
  return lines;
}

}  // namespace hal
