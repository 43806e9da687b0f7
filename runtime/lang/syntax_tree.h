// A node of a compiled expression tree.
//
// The parser builds the tree once with the node makers of evaluator.h; every
// evaluation then walks it. A node keeps its own result (and, for calls, its
// argument values) between evaluations, so that evaluating the same tree
// again reuses that storage instead of allocating. Names are bound to fields
// or variables on first use and bound again only when the work areas, the
// variables or the function registry change.
#ifndef HALDOR_RUNTIME_LANG_SYNTAX_TREE_H_
#define HALDOR_RUNTIME_LANG_SYNTAX_TREE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/lang/operators.h"
#include "runtime/lang/value.h"

namespace hal {

class Runtime;

// What one evaluation runs in. `probe` is set by TYPE(): the program's own
// functions and the functions with an effect (FunctionEffect) are not
// called, and arrays handed to functions are copies, so the test changes
// nothing.
struct EvalContext {
  Runtime& rt;
  bool probe = false;
};

// Thrown inside a probing evaluation when it reaches one of the program's
// own functions; TYPE() turns it into "UI". Never escapes TypeOfText().
struct ProgramFunctionReached {};

// What a scan of a tree found among its function calls.
struct CallScan {
  bool program_function = false;  // calls one of the program's own functions
  bool unknown_function = false;  // calls a name nothing is registered under
  std::string impure;             // the first function called that is not pure (FunctionRegistry::IsPure)
};

class ExprNode {
 public:
  virtual ~ExprNode();
  ExprNode(const ExprNode&) = delete;
  ExprNode& operator=(const ExprNode&) = delete;

  // Evaluates the subtree. The result stays valid until this node is
  // evaluated again. Throws RuntimeFault for faults of the text.
  virtual const Value& Eval(EvalContext& ctx) = 0;

  // Records in `scan` what the subtree calls, resolving names in the current
  // registry without calling anything.
  virtual void ScanCalls(Runtime& rt, CallScan* scan);

  // Levels of nodes from here to the deepest leaf (a leaf is 1).
  int height() const { return height_; }

 protected:
  explicit ExprNode(std::vector<std::unique_ptr<ExprNode>> children = {});

  ExprNode& child(size_t i) { return *children_[i]; }
  size_t child_count() const { return children_.size(); }

 private:
  std::vector<std::unique_ptr<ExprNode>> children_;
  int height_ = 1;
};

using NodePtr = std::unique_ptr<ExprNode>;

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_SYNTAX_TREE_H_
