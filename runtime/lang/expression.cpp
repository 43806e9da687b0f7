/*
 * Turns expression text into a tree and evaluates it, either for its value or as a probe that asks
 * only for its type. Text without macros comes from the runtime's shared cache; text with macros
 * is substituted first. Evaluations go through Run, which keeps the nesting count, the probing
 * flag and the tree's busy mark in step, also when a fault is thrown.
 */
#include "runtime/lang/expression.h"

#include <exception>

#include "runtime/core/fault.h"
#include "runtime/lang/expression_cache.h"
#include "runtime/lang/macro.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/lang/parser.h"
#include "runtime/lang/syntax_tree.h"
#include "runtime/runtime.h"

namespace hal {

Expression::Expression(std::string text, std::string source, std::unique_ptr<ExprNode> root)
    : text_(std::move(text)), source_(std::move(source)), root_(std::move(root)) {}

Expression::~Expression() = default;

std::shared_ptr<Expression> Expression::CompileWithoutMacros(std::string_view text, std::string_view source) {
  Parser parser(source);
  NodePtr root = parser.ParseExpression();
  return std::shared_ptr<Expression>(new Expression(std::string(text), std::string(source), std::move(root)));
}

namespace {

// Compiles through `compile`; a text that does not parse while a macro in it
// named no character variable is reported as that variable's fault, which is
// the cause the user can mend.
template <typename Fn>
std::shared_ptr<Expression> BlamingMacro(const std::string& unresolved, Fn compile) {
  try {
    return compile();
  } catch (const RuntimeFault& fault) {
    if (fault.kind() != FaultKind::kSyntax || unresolved.empty()) throw;
    throw RuntimeFault(FaultKind::kUndefined,
                       "Macro variable " + MemvarStore::Normalize(unresolved) + " is undefined or not character");
  }
}

}  // namespace

std::shared_ptr<Expression> Expression::Compile(Runtime& rt, std::string_view text) {
  if (!HasMacro(text)) return rt.expressions().Get(text);
  std::string source, unresolved;
  // Parsed afresh on each call, since the source depends on what the variables hold now.
  SubstituteMacros(rt.memvars(), text, &source, &unresolved);
  return BlamingMacro(unresolved, [&] { return CompileWithoutMacros(text, source); });
}

const Value& Expression::Run(Runtime& rt, bool probe) {
  ExpressionCache& cache = rt.expressions();
  ExpressionCache::NestingGuard nesting(cache);
  // A run started inside a probe stays a probe, even though Evaluate() passes false.
  probe = probe || cache.probing();
  if (busy_) {
    // The spare is built from source_, so a re-entrant run sees the macro values of the first
    // compilation. A deeper re-entry makes a spare of the spare.
    if (!spare_) spare_ = CompileWithoutMacros(text_, source_);
    return spare_->Run(rt, probe);
  }
  busy_ = true;
  const bool was_probing = cache.probing();
  cache.set_probing(probe);
  // Without this, a faulting evaluation would leave the tree busy for good. The earlier probing
  // value is put back, not false, because this run may sit inside a probe.
  struct Reset {
    Expression& e;
    ExpressionCache& cache;
    bool was_probing;
    ~Reset() {
      e.busy_ = false;
      cache.set_probing(was_probing);
    }
  } reset{*this, cache, was_probing};
  EvalContext ctx{rt, probe};
  return root_->Eval(ctx);
}

const Value& Expression::Evaluate(Runtime& rt) { return Run(rt, false); }

bool Expression::EvaluateCondition(Runtime& rt) {
  const Value& v = Evaluate(rt);
  if (!v.is_logical()) {
    throw RuntimeFault(FaultKind::kTypeMismatch,
                       std::string("Type mismatch: condition of type ") + v.type_code() + " is not logical");
  }
  return v.logical();
}

std::string Expression::TypeCode(Runtime& rt) {
  try {
    // The scan comes before any evaluation, and "UI" wins when both flags are set.
    CallScan scan;
    root_->ScanCalls(rt, &scan);
    if (scan.program_function) return "UI";
    if (scan.unknown_function) return "U";
    return Run(rt, true).type_code();
  } catch (const ProgramFunctionReached&) {
    return "UI";
  } catch (const std::exception&) {
    // A fault of the evaluation (or memory running out) means "undefined".
    return "U";
  }
}

std::string Expression::ImpureCall(Runtime& rt) {
  CallScan scan;
  root_->ScanCalls(rt, &scan);
  return scan.impure;
}

std::string TypeOfText(Runtime& rt, std::string_view text) {
  std::shared_ptr<Expression> compiled;
  try {
    compiled = Expression::Compile(rt, text);
  } catch (const RuntimeFault& fault) {
    // An undefined macro variable that breaks the parse arrives as kUndefined, so the answer is
    // "U", not "UE".
    return fault.kind() == FaultKind::kSyntax || fault.kind() == FaultKind::kTooComplex ? "UE" : "U";
  } catch (const std::exception&) {
    return "U";
  }
  return compiled->TypeCode(rt);
}

Value EvaluateText(Runtime& rt, std::string_view text) {
  std::shared_ptr<Expression> compiled;
  if (HasMacro(text)) {
    std::string source, unresolved;
    SubstituteMacros(rt.memvars(), text, &source, &unresolved);
    // The cache key is the substituted text: with fld holding AGE, "&fld = 1" is looked up as "AGE
    // = 1".
    compiled = BlamingMacro(unresolved, [&] { return rt.expressions().Get(source); });
  } else {
    compiled = rt.expressions().Get(text);
  }
  // `compiled` keeps the tree alive even if a nested call empties the cache.
  return compiled->Evaluate(rt);
}

}  // namespace hal
