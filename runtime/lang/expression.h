// Expression texts compiled once and evaluated many times.
//
// A text (an index key, a filter, a query, a label line, a VALID check) is
// parsed once into a tree; evaluating the tree does no parsing, allocates
// nothing per field reference and looks no name up by string: field and
// variable references are bound on first use and bound again only when the
// work areas, the memory variables or the function registry change.
//
// Texts without macros are shared through the Runtime's ExpressionCache, so
// compiling the same text twice hands back the same compiled expression.
#ifndef HALDOR_RUNTIME_LANG_EXPRESSION_H_
#define HALDOR_RUNTIME_LANG_EXPRESSION_H_

#include <memory>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;
class ExprNode;
class ExpressionCache;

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

  // Evaluates and requires a logical result (filters, conditions); throws
  // RuntimeFault kTypeMismatch for any other result.
  bool EvaluateCondition(Runtime& rt);

  // The TYPE() answer for this text: the result's type letter, "U" when the
  // evaluation faults (an undefined name, a type mismatch), "UI" when it
  // calls one of the program's own functions, which is then not called.
  // Changes nothing: arrays given to functions are copies.
  std::string TypeCode(Runtime& rt);

  // The name of the first function the text calls that is not pure
  // (FunctionRegistry::IsPure), as written in upper case; "" when every
  // call is. Calls nothing. For texts that arrive in files, such as the
  // key of an index, which must not reach the console or wait.
  std::string ImpureCall(Runtime& rt);

  // The text as given, before macro substitution.
  const std::string& text() const { return text_; }
  // The text that was parsed, after macro substitution.
  const std::string& source() const { return source_; }

 private:
  friend class ExpressionCache;

  Expression(std::string text, std::string source, std::unique_ptr<ExprNode> root);
  static std::shared_ptr<Expression> CompileWithoutMacros(std::string_view text, std::string_view source);
  const Value& Run(Runtime& rt, bool probe);

  std::string text_;
  std::string source_;
  std::unique_ptr<ExprNode> root_;
  // Set while an evaluation of this tree is under way. A function that
  // evaluates the same text again from inside (a query calling a function
  // that tests the query) gets `spare_`, a second tree, so that the nodes'
  // stored results are not overwritten under the outer evaluation.
  bool busy_ = false;
  std::shared_ptr<Expression> spare_;
};

// TYPE(text): "C", "N", "D", "L", "M", "A" for a valid expression, "U" when a
// name in it is undefined or it calls a function nothing is registered under,
// "UE" for a syntax error, "UI" when it calls one of the program's own
// functions (which is not called). Never throws and has no side effects.
std::string TypeOfText(Runtime& rt, std::string_view text);

// Evaluates a text once (a macro): compiles through the runtime's cache of
// compiled texts and evaluates. Macros are substituted on every call, so a
// text such as "&fld = 1" follows the variable. Throws as Compile() and
// Evaluate() do.
Value EvaluateText(Runtime& rt, std::string_view text);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_EXPRESSION_H_
