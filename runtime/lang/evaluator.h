// The kinds of node a compiled expression is made of, and how each one
// evaluates: constants, operators, the short-circuit connectives and IIF,
// names bound to fields or variables, subscripts and function calls. The
// parser builds every tree through these makers; the node classes stay
// private to evaluator.cpp.
#ifndef HALDOR_RUNTIME_LANG_EVALUATOR_H_
#define HALDOR_RUNTIME_LANG_EVALUATOR_H_

#include <string_view>
#include <vector>

#include "runtime/lang/operators.h"
#include "runtime/lang/syntax_tree.h"
#include "runtime/lang/value.h"

namespace hal {

// A constant.
NodePtr MakeLiteral(Value value);
// a op b.
NodePtr MakeBinary(BinaryOp op, NodePtr a, NodePtr b);
// -a, or +a when `minus` is false.
NodePtr MakeNegate(bool minus, NodePtr a);
// .NOT. a / !a.
NodePtr MakeNot(NodePtr a);
// a .AND. b and a .OR. b; b is evaluated only when it decides the result.
NodePtr MakeAnd(NodePtr a, NodePtr b);
NodePtr MakeOr(NodePtr a, NodePtr b);
// IIF(c, a, b) / IF(c, a, b): only the chosen branch is evaluated.
NodePtr MakeIif(NodePtr condition, NodePtr if_true, NodePtr if_false);
// A bare name: a field of the current work area, else a memory variable.
NodePtr MakeName(std::string_view name);
// alias->name: M-> and MEMVAR-> name a memory variable, FIELD-> a field of
// the current area, any other alias a field of that work area.
NodePtr MakeAliased(std::string_view alias, std::string_view name);
// base[index], 1-based.
NodePtr MakeSubscript(NodePtr base, NodePtr index);
// A call of a registered function; null arguments stand for omitted ones.
NodePtr MakeCall(std::string_view name, std::vector<NodePtr> args);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_EVALUATOR_H_
