#include "runtime/lang/evaluator.h"

#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <utility>

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/lang/field_access.h"
#include "runtime/lang/function_registry.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

std::vector<NodePtr> Children(NodePtr a, NodePtr b = nullptr, NodePtr c = nullptr) {
  std::vector<NodePtr> v;
  v.push_back(std::move(a));
  if (b) v.push_back(std::move(b));
  if (c) v.push_back(std::move(c));
  return v;
}

bool RequireLogical(const Value& v, const char* what) {
  if (!v.is_logical()) {
    throw RuntimeFault(FaultKind::kTypeMismatch, std::string("Type mismatch: ") + what + " needs a logical value");
  }
  return v.logical();
}

// A fresh copy of an array (and of arrays inside it), so that a probing call
// cannot change the caller's arrays.
void DetachArrays(Value* v, int depth = 0) {
  if (!v->is_array()) return;
  if (depth > 64) {  // arrays nested this deep (or holding themselves) are not copied further
    *v = Value::Nil();
    return;
  }
  auto copy = std::make_shared<ArrayValue>(v->array().size());
  for (size_t i = 0; i < copy->size(); ++i) {
    copy->elements()[i] = v->array().elements()[i];
    DetachArrays(&copy->elements()[i], depth + 1);
  }
  *v = Value::FromArray(std::move(copy));
}

// A value of type `type` for a call a probe does not make.
Value StandInFor(Type type) {
  switch (type) {
    case Type::kCharacter: return Value::Chars("");
    case Type::kMemo: return Value::Memo("");
    case Type::kNumber: return Value::Number(0);
    case Type::kDate: return Value::BlankDate();
    case Type::kLogical: return Value::Logical(false);
    case Type::kArray: return Value::NewArray(0);
    case Type::kUnset:
    case Type::kNil: break;
  }
  return Value::Nil();
}

class LiteralNode : public ExprNode {
 public:
  explicit LiteralNode(Value v) : value_(std::move(v)) {}
  const Value& Eval(EvalContext&) override { return value_; }

 private:
  Value value_;
};

class BinaryNode : public ExprNode {
 public:
  BinaryNode(BinaryOp op, NodePtr a, NodePtr b) : ExprNode(Children(std::move(a), std::move(b))), op_(op) {}
  const Value& Eval(EvalContext& ctx) override {
    const Value& a = child(0).Eval(ctx);
    const Value& b = child(1).Eval(ctx);
    ApplyBinary(op_, a, b, ctx.rt.switches(), &result_);
    return result_;
  }

 private:
  BinaryOp op_;
  Value result_;
};

class NegateNode : public ExprNode {
 public:
  NegateNode(bool minus, NodePtr a) : ExprNode(Children(std::move(a))), minus_(minus) {}
  const Value& Eval(EvalContext& ctx) override {
    ApplyNegate(child(0).Eval(ctx), minus_, &result_);
    return result_;
  }

 private:
  bool minus_;
  Value result_;
};

class NotNode : public ExprNode {
 public:
  explicit NotNode(NodePtr a) : ExprNode(Children(std::move(a))) {}
  const Value& Eval(EvalContext& ctx) override {
    result_.SetLogical(!RequireLogical(child(0).Eval(ctx), ".NOT."));
    return result_;
  }

 private:
  Value result_;
};

class LogicalNode : public ExprNode {
 public:
  LogicalNode(bool is_and, NodePtr a, NodePtr b) : ExprNode(Children(std::move(a), std::move(b))), and_(is_and) {}
  const Value& Eval(EvalContext& ctx) override {
    const char* what = and_ ? ".AND." : ".OR.";
    bool left = RequireLogical(child(0).Eval(ctx), what);
    bool result = left;
    if (left == and_) result = RequireLogical(child(1).Eval(ctx), what);
    result_.SetLogical(result);
    return result_;
  }

 private:
  bool and_;
  Value result_;
};

class IifNode : public ExprNode {
 public:
  IifNode(NodePtr c, NodePtr a, NodePtr b) : ExprNode(Children(std::move(c), std::move(a), std::move(b))) {}
  const Value& Eval(EvalContext& ctx) override {
    bool c = RequireLogical(child(0).Eval(ctx), "IIF()");
    return child(c ? 1 : 2).Eval(ctx);
  }
};

// A memory variable, found once and then followed by pointer while the
// variable store keeps the same bindings.
class MemvarRef {
 public:
  explicit MemvarRef(std::string_view name) : name_(AsciiUpper(name)) {}
  // The variable, or nullptr when none of that name is visible.
  Value* Get(MemvarStore& store) {
    if (store_ != &store || generation_ != store.generation()) {
      value_ = store.Find(name_);
      store_ = &store;
      generation_ = store.generation();
    }
    return value_;
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  const MemvarStore* store_ = nullptr;
  Value* value_ = nullptr;
  uint64_t generation_ = 0;
};

[[noreturn]] void Undefined(const std::string& name) {
  throw RuntimeFault(FaultKind::kUndefined, "Undefined identifier " + name);
}

class MemvarNode : public ExprNode {
 public:
  explicit MemvarNode(std::string_view name) : ref_(name) {}
  const Value& Eval(EvalContext& ctx) override {
    Value* v = ref_.Get(ctx.rt.memvars());
    if (v == nullptr) Undefined(ref_.name());
    // A copy, not a reference: a function called later in the same
    // expression may release or change the variable.
    result_ = *v;
    return result_;
  }

 private:
  MemvarRef ref_;
  Value result_;
};

// One field name's binding in the run time's field access, resolved again
// only when the field access or its bindings have changed since the last
// Resolve().
class CachedFieldBinding {
 public:
  // Whether `alias`->`name` (an empty alias: the current work area) is a
  // field of `fields`; false when there is no field access. binding() is
  // then the field's.
  bool Resolve(FieldAccess* fields, std::string_view alias, std::string_view name) {
    const uint64_t generation = fields ? fields->binding_generation() : 0;
    if (fields != bound_fields_ || generation != generation_) {
      bound_fields_ = fields;
      generation_ = generation;
      resolved_ = fields != nullptr && fields->ResolveField(alias, name, &binding_);
    }
    return resolved_;
  }
  const FieldBinding& binding() const { return binding_; }

 private:
  FieldAccess* bound_fields_ = nullptr;
  uint64_t generation_ = ~uint64_t{0};
  bool resolved_ = false;
  FieldBinding binding_;
};

// A bare name: a field of the current work area when there is one of that
// name, else a memory variable.
class NameNode : public ExprNode {
 public:
  explicit NameNode(std::string_view name) : memvar_(name) {}
  const Value& Eval(EvalContext& ctx) override {
    FieldAccess* fields = ctx.rt.field_access();
    if (field_.Resolve(fields, "", memvar_.name())) {
      fields->ReadField(field_.binding(), &result_);
      return result_;
    }
    Value* v = memvar_.Get(ctx.rt.memvars());
    if (v == nullptr) Undefined(memvar_.name());
    result_ = *v;
    return result_;
  }

 private:
  MemvarRef memvar_;
  CachedFieldBinding field_;
  Value result_;
};

// alias->field.
class AliasedFieldNode : public ExprNode {
 public:
  AliasedFieldNode(std::string_view alias, std::string_view name)
      : alias_(AsciiUpper(alias)), name_(AsciiUpper(name)) {}
  const Value& Eval(EvalContext& ctx) override {
    FieldAccess* fields = ctx.rt.field_access();
    if (!field_.Resolve(fields, alias_, name_)) {
      throw RuntimeFault(FaultKind::kUndefined,
                         "Undefined identifier " + (alias_.empty() ? name_ : alias_ + "->" + name_));
    }
    fields->ReadField(field_.binding(), &result_);
    return result_;
  }

 private:
  std::string alias_;  // empty: the current area (FIELD->)
  std::string name_;
  CachedFieldBinding field_;
  Value result_;
};

class SubscriptNode : public ExprNode {
 public:
  SubscriptNode(NodePtr base, NodePtr index) : ExprNode(Children(std::move(base), std::move(index))) {}
  const Value& Eval(EvalContext& ctx) override {
    const Value& base = child(0).Eval(ctx);
    if (!base.is_array()) {
      throw RuntimeFault(FaultKind::kTypeMismatch, std::string("Type mismatch: subscript of a value of type ") +
                                                       base.type_code() + ", not an array");
    }
    // Keep the array alive while the index is evaluated.
    array_ = base.array_handle();
    const Value& index = child(1).Eval(ctx);
    if (!index.is_number()) throw RuntimeFault(FaultKind::kTypeMismatch, "Type mismatch: array index must be a number");
    double i = std::trunc(index.number());
    if (!array_->InRange(i)) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "Array index %.0f out of range 1 to %zu", std::isfinite(i) ? i : 0.0,
                    array_->size());
      throw RuntimeFault(FaultKind::kBadIndex, buf);
    }
    result_ = array_->at(static_cast<size_t>(i));
    array_.reset();
    return result_;
  }

 private:
  std::shared_ptr<ArrayValue> array_;
  Value result_;
};

class CallNode : public ExprNode {
 public:
  CallNode(std::string_view name, std::vector<NodePtr> args)
      : ExprNode(std::move(args)), name_(AsciiUpper(name)), args_(child_count()) {}

  const Value& Eval(EvalContext& ctx) override {
    const FunctionInfo* fn = Resolve(ctx.rt);
    if (fn == nullptr) throw RuntimeFault(FaultKind::kNotCallable, "Undefined function " + name_ + "()");
    if (fn->kind == FunctionKind::kProgram && ctx.probe) throw ProgramFunctionReached{};
    // Omitted trailing arguments are simply absent; "f(a,)" passes two.
    const int count = static_cast<int>(args_.size());
    if (count < fn->min_args || (fn->max_args >= 0 && count > fn->max_args)) {
      throw RuntimeFault(FaultKind::kBadArgument, "Wrong number of arguments to " + name_ + "()");
    }
    for (size_t i = 0; i < args_.size(); ++i) {
      args_[i] = child(i).Eval(ctx);
      if (ctx.probe) DetachArrays(&args_[i]);
    }
    // A probe does not run what has an effect (a key taken, a colour set, a
    // lock): it stands for its call by a value of the type it returns.
    result_ = ctx.probe && !fn->pure() ? StandInFor(fn->result) : fn->fn(ctx.rt, std::span<Value>(args_));
    return result_;
  }

  void ScanCalls(Runtime& rt, CallScan* scan) override {
    const FunctionInfo* fn = Resolve(rt);
    if (fn == nullptr)
      scan->unknown_function = true;
    else if (fn->kind == FunctionKind::kProgram)
      scan->program_function = true;
    if (scan->impure.empty() && (fn == nullptr || !FunctionRegistry::IsPure(*fn))) scan->impure = name_;
    ExprNode::ScanCalls(rt, scan);
  }

 private:
  const FunctionInfo* Resolve(Runtime& rt) {
    FunctionRegistry& registry = rt.functions();
    if (registry_ != &registry || generation_ != registry.generation()) {
      info_ = registry.Find(name_);
      registry_ = &registry;
      generation_ = registry.generation();
    }
    return info_;
  }

  std::string name_;
  std::vector<Value> args_;
  const FunctionRegistry* registry_ = nullptr;
  uint64_t generation_ = 0;
  const FunctionInfo* info_ = nullptr;
  Value result_;
};

}  // namespace

NodePtr MakeLiteral(Value value) { return std::make_unique<LiteralNode>(std::move(value)); }
NodePtr MakeBinary(BinaryOp op, NodePtr a, NodePtr b) {
  return std::make_unique<BinaryNode>(op, std::move(a), std::move(b));
}
NodePtr MakeNegate(bool minus, NodePtr a) { return std::make_unique<NegateNode>(minus, std::move(a)); }
NodePtr MakeNot(NodePtr a) { return std::make_unique<NotNode>(std::move(a)); }
NodePtr MakeAnd(NodePtr a, NodePtr b) { return std::make_unique<LogicalNode>(true, std::move(a), std::move(b)); }
NodePtr MakeOr(NodePtr a, NodePtr b) { return std::make_unique<LogicalNode>(false, std::move(a), std::move(b)); }
NodePtr MakeIif(NodePtr c, NodePtr a, NodePtr b) {
  return std::make_unique<IifNode>(std::move(c), std::move(a), std::move(b));
}
NodePtr MakeName(std::string_view name) { return std::make_unique<NameNode>(name); }
NodePtr MakeAliased(std::string_view alias, std::string_view name) {
  std::string a = AsciiUpper(alias);
  if (a == "M" || a == "MEMVAR") return std::make_unique<MemvarNode>(name);
  if (a == "FIELD") return std::make_unique<AliasedFieldNode>("", name);
  return std::make_unique<AliasedFieldNode>(alias, name);
}
NodePtr MakeSubscript(NodePtr base, NodePtr index) {
  return std::make_unique<SubscriptNode>(std::move(base), std::move(index));
}
NodePtr MakeCall(std::string_view name, std::vector<NodePtr> args) {
  for (auto& a : args) {
    if (!a) a = MakeLiteral(Value());
  }
  return std::make_unique<CallNode>(name, std::move(args));
}

}  // namespace hal
