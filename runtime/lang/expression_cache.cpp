#include "runtime/lang/expression_cache.h"

#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"

namespace hal {

std::shared_ptr<Expression> ExpressionCache::Get(std::string_view text) {
  auto it = entries_.find(text);
  if (it != entries_.end()) return it->second;
  std::shared_ptr<Expression> compiled = Expression::CompileWithoutMacros(text, text);
  // Texts come from users and files; rather than grow without end, start
  // afresh. Callers that hold an expression keep it.
  if (entries_.size() >= kMaxEntries) entries_.clear();
  entries_.emplace(std::string(text), compiled);
  return compiled;
}

ExpressionCache::NestingGuard::NestingGuard(ExpressionCache& cache) : cache_(cache) {
  if (cache_.nesting_ >= kMaxNesting) {
    throw RuntimeFault(FaultKind::kTooComplex, "Expression too complex: evaluations nested too deeply");
  }
  ++cache_.nesting_;
}

}  // namespace hal
