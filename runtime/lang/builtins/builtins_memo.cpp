// Memo built-ins over memo_wrap.h: MEMOLINE, MLCOUNT, HARDCR.
#include "runtime/lang/builtins/builtin_args.h"
#include "runtime/lang/builtins/builtins.h"
#include "runtime/lang/memo_wrap.h"

namespace hal {

namespace {

// The width argument at `i`: the default when absent, held to 1 .. 1024.
int WidthArg(const BuiltinArgs& a, size_t i) {
  int64_t w = a.IntegerOr(i, kDefaultMemoWidth);
  if (w < 1) return 1;
  if (w > kMaxMemoWidth) return kMaxMemoWidth;
  return static_cast<int>(w);
}

// MEMOLINE(text [, width [, n]]): line n (default 1) padded to the width.
Value MemoLineFn(Runtime&, std::span<Value> args) {
  BuiltinArgs a("MEMOLINE", args);
  const std::string& text = a.Text(0);
  int width = WidthArg(a, 1);
  int64_t n = a.IntegerOr(2, 1);
  return Value::Chars(MemoLine(text, width, static_cast<long>(n)));
}

// MLCOUNT(text [, width])
Value MlCount(Runtime&, std::span<Value> args) {
  BuiltinArgs a("MLCOUNT", args);
  const std::string& text = a.Text(0);
  return Value::Number(CountMemoLines(text, WidthArg(a, 1)));
}

// HARDCR(text): soft breaks become CR LF; a memo stays a memo.
Value HardCr(Runtime&, std::span<Value> args) {
  BuiltinArgs a("HARDCR", args);
  std::string out = HardenSoftBreaks(a.Text(0));
  return a.At(0).type() == Type::kMemo ? Value::Memo(out) : Value::Chars(std::move(out));
}

void Add(FunctionRegistry& registry, const char* name, NativeFunction fn, int min_args, int max_args) {
  registry.Register(FunctionInfo{name, std::move(fn), FunctionKind::kBuiltin, min_args, max_args});
}

}  // namespace

void RegisterMemoBuiltins(FunctionRegistry& registry) {
  Add(registry, "MEMOLINE", MemoLineFn, 1, 3);
  Add(registry, "MLCOUNT", MlCount, 1, 2);
  Add(registry, "HARDCR", HardCr, 1, 1);
}

}  // namespace hal
