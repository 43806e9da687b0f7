// Turns an expression text into a tree of ExprNodes.
//
// Precedence, from the tightest: unary + and -; ^ (also **); * / %; + -;
// the comparisons = == <> # != < > <= >= $; .NOT. (!); .AND.; .OR.
// Operators of one level group from the left. IIF(c,a,b) and IF(c,a,b) are
// syntax, so that only the chosen branch is evaluated.
#ifndef HALDOR_RUNTIME_LANG_PARSER_H_
#define HALDOR_RUNTIME_LANG_PARSER_H_

#include <string>
#include <string_view>

#include "runtime/lang/lexer.h"
#include "runtime/lang/syntax_tree.h"

namespace hal {

class Parser {
 public:
  // Deepest nesting of the tree a text may produce.
  static constexpr int kMaxDepth = 256;
  // Longest text accepted.
  static constexpr size_t kMaxLength = 64 * 1024;

  // `text` must outlive the parser.
  explicit Parser(std::string_view text);
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Parses the whole text as one expression. Throws RuntimeFault kSyntax
  // ("Syntax error: ...") for a text that is no expression, kTooComplex for
  // one nested deeper than kMaxDepth or longer than kMaxLength.
  NodePtr ParseExpression();

 private:
  NodePtr ParseOr();
  NodePtr ParseAnd();
  NodePtr ParseNot();
  NodePtr ParseComparison();
  NodePtr ParseAdditive();
  NodePtr ParseMultiplicative();
  NodePtr ParsePower();
  NodePtr ParseUnary();
  NodePtr ParsePostfix();
  NodePtr ParsePrimary();
  NodePtr ParseCall(std::string_view name);

  void Advance();
  void Expect(TokenKind kind);
  [[noreturn]] void Fail(const std::string& what) const;
  NodePtr Checked(NodePtr node) const;

  // Counts nested parser calls so that no text can exhaust the stack.
  class DepthGuard {
   public:
    explicit DepthGuard(Parser& p);
    ~DepthGuard() { --parser_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    Parser& parser_;
  };

  std::string_view text_;
  Lexer lexer_;
  Token token_;
  int depth_ = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_PARSER_H_
