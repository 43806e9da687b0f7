/*
 * Works out a node's height from its finished children and passes call scans down to them; null
 * children are skipped in both.
 */
#include "runtime/lang/syntax_tree.h"

#include <algorithm>

namespace hal {

ExprNode::ExprNode(std::vector<std::unique_ptr<ExprNode>> children) : children_(std::move(children)) {
  for (const auto& c : children_) {
    if (c) height_ = std::max(height_, c->height() + 1);
  }
}

ExprNode::~ExprNode() = default;

void ExprNode::ScanCalls(Runtime& rt, CallScan* scan) {
  for (auto& c : children_) {
    if (c) c->ScanCalls(rt, scan);
  }
}

}  // namespace hal
