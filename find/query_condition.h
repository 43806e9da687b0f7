// The one check that a condition text suits a table, and the one guarded
// evaluation of it record by record. Every module that takes QUERY_EXP or an
// expression a user typed as a condition (the query builder, lists, labels,
// form letters, the to-do list) goes through these two, so that a text that
// does not fit is refused before a run and a fault during a run ends that
// run with a message, never the program.
//
//   if (!ConditionFitsTable(rt, text)) { refuse ...; }
//   GuardedCondition query(rt, text);           // compiled once
//   for (each record) {
//     switch (query.Test()) {
//       case ConditionVerdict::kMatch: print ...; break;
//       case ConditionVerdict::kNoMatch: break;
//       case ConditionVerdict::kFault: stop the run; ShowConditionFault(rt, query); ...
//     }
//   }
#ifndef HALDOR_FIND_QUERY_CONDITION_H_
#define HALDOR_FIND_QUERY_CONDITION_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hal {

class Expression;
class Runtime;

// Whether `text` is a condition over the table of the current work area:
// its TYPE() is "L" (logical), or "UI" (it calls one of the program's own
// functions, such as SFQ_CNTAIN or _WILDCARD, and is therefore not
// evaluated by the test). "U", "UE" and every other type ("C", "N", ...)
// are refused. Nothing is evaluated that could change anything.
bool ConditionFitsTable(Runtime& rt, std::string_view text);

enum class ConditionVerdict { kMatch, kNoMatch, kFault };

class GuardedCondition {
 public:
  // The first line of FaultReport().
  static constexpr std::string_view kFaultTitle = "The query cannot be evaluated:";

  // Compiles `text` once (its macros substituted now). A text of blanks is
  // no condition: every record matches. A text that does not compile is
  // noted as the fault; every Test() then answers kFault.
  GuardedCondition(Runtime& rt, std::string_view text);
  ~GuardedCondition();
  GuardedCondition(const GuardedCondition&) = delete;
  GuardedCondition& operator=(const GuardedCondition&) = delete;

  // Evaluates the condition for the current record (or the record a scan
  // is looking at). kFault when the evaluation raised a run-time fault or
  // gave anything but a logical value; the fault's description is kept and
  // the condition is not evaluated again (every later Test() is kFault).
  ConditionVerdict Test();

  // Whether a fault was met (at compiling or in a Test()).
  bool failed() const { return !fault_.empty(); }
  // The fault's description; "" when there was none.
  const std::string& fault() const { return fault_; }

  // The lines that tell a user of the fault: kFaultTitle, the fault's
  // description cut into lines a message box holds, and "The run was
  // stopped." Screens show them with ShowConditionFault().
  std::vector<std::string> FaultReport() const;

 private:
  Runtime& rt_;
  std::shared_ptr<Expression> compiled_;  // nullptr: no condition, or a fault
  std::string fault_;
};

}  // namespace hal

#endif  // HALDOR_FIND_QUERY_CONDITION_H_
