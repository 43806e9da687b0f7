// The run time's store of compiled expression texts. A text compiled once is
// handed to every later caller that evaluates the same text, so a filter or
// a label line tested record after record is parsed only once. It also
// counts how deeply evaluations nest (a text whose functions evaluate texts),
// which bounds the stack a chain of such calls can take.
#ifndef HALDOR_RUNTIME_LANG_EXPRESSION_CACHE_H_
#define HALDOR_RUNTIME_LANG_EXPRESSION_CACHE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hal {

class Expression;
class Runtime;

class ExpressionCache {
 public:
  // Entries kept before the store starts afresh.
  static constexpr size_t kMaxEntries = 1024;
  // Evaluations that may be under way inside one another.
  static constexpr int kMaxNesting = 16;

  ExpressionCache() = default;
  ExpressionCache(const ExpressionCache&) = delete;
  ExpressionCache& operator=(const ExpressionCache&) = delete;

  // The compiled form of `text`, which must be free of macros (the caller
  // substitutes them first). Compiles on the first request; throws as
  // Expression::Compile does, and caches nothing then.
  std::shared_ptr<Expression> Get(std::string_view text);

  size_t size() const { return entries_.size(); }

  // True while a TYPE() test is under way: evaluations started inside it,
  // even by a function, call none of the program's own functions.
  bool probing() const { return probing_; }
  void set_probing(bool probing) { probing_ = probing; }

  // Marks one evaluation under way for as long as it lives. Throws
  // RuntimeFault kTooComplex when kMaxNesting are under way already.
  class NestingGuard {
   public:
    explicit NestingGuard(ExpressionCache& cache);
    ~NestingGuard() { --cache_.nesting_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

   private:
    ExpressionCache& cache_;
  };

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };

  std::unordered_map<std::string, std::shared_ptr<Expression>, Hash, std::equal_to<>> entries_;
  int nesting_ = 0;
  bool probing_ = false;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_EXPRESSION_CACHE_H_
