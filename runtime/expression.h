// Expression texts compiled once and evaluated many times.
//
// A text (an index key, a filter, a query, a label line, a VALID check) is
// parsed once into a tree; evaluating the tree does no parsing, allocates
// nothing per field reference and looks no name up by string: field and
// variable references are bound on first use and bound again only when the
// work areas, the memory variables or the function registry change.
#ifndef HALDOR_RUNTIME_EXPRESSION_H_
#define HALDOR_RUNTIME_EXPRESSION_H_

#include <memory>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace hal {

class Runtime;
class ExprNode;

class Expression {
 public:
  // Parses `text` after replacing its &name and &name. macros with the values
  // of those character variables. Throws RuntimeFault (kSyntax, kTooComplex)
  // when the text is not an expression.
  static std::shared_ptr<Expression> Compile(Runtime& rt, std::string_view text);

  ~Expression();
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  // Evaluates against the current records and the visible variables. Throws
  // RuntimeFault for an undefined name, a type mismatch, a division by zero,
  // a bad argument. The returned reference stays valid until the next
  // Evaluate() of this expression.
  const Value& Evaluate(Runtime& rt);

  // Evaluates and requires a logical result (filters, conditions).
  bool EvaluateCondition(Runtime& rt);

  // The text as given, before macro substitution.
  const std::string& text() const { return text_; }

 private:
  Expression(std::string text, std::unique_ptr<ExprNode> root);

  std::string text_;
  std::unique_ptr<ExprNode> root_;
};

// TYPE(text): "C", "N", "D", "L", "M", "A" for a valid expression, "U" when a
// name in it is undefined, "UE" for a syntax error, "UI" when it calls one of
// the program's own functions (which is not called). Never throws and has no
// side effects.
std::string TypeOfText(Runtime& rt, std::string_view text);

// Evaluates a text once (a macro): compiles through the runtime's cache of
// compiled texts and evaluates. Throws as Compile() and Evaluate() do.
Value EvaluateText(Runtime& rt, std::string_view text);

}  // namespace hal

#endif  // HALDOR_RUNTIME_EXPRESSION_H_
