// Array built-ins. Arrays are shared by reference, so these change the
// caller's array in place and return it. Ranges are given as a 1-based
// start and a count; a range that runs past the end is cut at the end, and
// a start outside the array does nothing. Elements may be unset: they are
// copied, moved and skipped like any value and never compared.
#include <algorithm>
#include <string_view>
#include <vector>

#include "runtime/lang/builtins/builtin_args.h"
#include "runtime/lang/builtins/builtins.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

// The 0-based half-open range [begin, end) of `size` elements named by the
// optional start (argument `start_arg`) and count (the next argument).
struct Range {
  size_t begin = 0;
  size_t end = 0;
};

Range RangeOf(const BuiltinArgs& a, size_t start_arg, size_t size) {
  int64_t start = a.IntegerOr(start_arg, 1);
  const int64_t n = static_cast<int64_t>(size);
  if (start < 1 || start > n) return Range{};
  int64_t count = a.IntegerOr(start_arg + 1, n - start + 1);
  if (count <= 0) return Range{};
  count = std::min(count, n - start + 1);
  return Range{static_cast<size_t>(start - 1), static_cast<size_t>(start - 1 + count)};
}

// AFILL(array, value [, start [, count]])
Value Afill(Runtime&, std::span<Value> args) {
  BuiltinArgs a("AFILL", args);
  ArrayValue& arr = a.Array(0);
  const Value& fill = a.At(1);
  Range r = RangeOf(a, 2, arr.size());
  for (size_t i = r.begin; i < r.end; ++i) arr.elements()[i] = fill;
  return a.At(0);
}

// ACOPY(source, target [, start [, count [, target start]]]): copies as many
// elements as both arrays have room for.
Value Acopy(Runtime&, std::span<Value> args) {
  BuiltinArgs a("ACOPY", args);
  ArrayValue& source = a.Array(0);
  ArrayValue& target = a.Array(1);
  Range r = RangeOf(a, 2, source.size());
  int64_t to = a.IntegerOr(4, 1);
  if (to < 1 || to > static_cast<int64_t>(target.size())) return a.At(1);
  // Copy through a temporary so that copying an array onto itself with
  // overlapping ranges behaves like copying from the original.
  std::vector<Value> items(source.elements().begin() + static_cast<std::ptrdiff_t>(r.begin),
                           source.elements().begin() + static_cast<std::ptrdiff_t>(r.end));
  size_t dest = static_cast<size_t>(to - 1);
  for (size_t i = 0; i < items.size() && dest < target.size(); ++i, ++dest) target.elements()[dest] = items[i];
  return a.At(1);
}

// ADEL(array, position): removes the element, moves the rest up and leaves
// the last element unset. A position outside the array changes nothing.
Value Adel(Runtime&, std::span<Value> args) {
  BuiltinArgs a("ADEL", args);
  ArrayValue& arr = a.Array(0);
  int64_t pos = a.Integer(1);
  if (pos >= 1 && pos <= static_cast<int64_t>(arr.size())) {
    auto& e = arr.elements();
    std::move(e.begin() + pos, e.end(), e.begin() + (pos - 1));
    e.back() = Value();
  }
  return a.At(0);
}

// AINS(array, position): moves the elements from the position on down by
// one (the last is lost) and leaves the position unset.
Value Ains(Runtime&, std::span<Value> args) {
  BuiltinArgs a("AINS", args);
  ArrayValue& arr = a.Array(0);
  int64_t pos = a.Integer(1);
  if (pos >= 1 && pos <= static_cast<int64_t>(arr.size())) {
    auto& e = arr.elements();
    std::move_backward(e.begin() + (pos - 1), e.end() - 1, e.end());
    e[static_cast<size_t>(pos - 1)] = Value();
  }
  return a.At(0);
}

// Element = value as ASCAN() tests it: the language's = for texts (under
// SET EXACT OFF the element need only begin with the value), plain equality
// for the other types; different types never match.
bool ScanMatches(const Value& element, const Value& wanted, bool exact) {
  if (element.is_text() && wanted.is_text()) {
    std::string_view e = element.text(), w = wanted.text();
    if (exact) return e == w;
    return e.substr(0, std::min(e.size(), w.size())) == w;
  }
  if (element.type() != wanted.type()) return false;
  switch (element.type()) {
    case Type::kNumber: return element.number() == wanted.number();
    case Type::kDate: return element.day() == wanted.day();
    case Type::kLogical: return element.logical() == wanted.logical();
    case Type::kArray: return element.array_handle() == wanted.array_handle();
    default: return false;
  }
}

// ASCAN(array, value [, start [, count]]): position of the first matching
// element, 0 when none matches.
Value Ascan(Runtime& rt, std::span<Value> args) {
  BuiltinArgs a("ASCAN", args);
  ArrayValue& arr = a.Array(0);
  const Value& wanted = a.At(1);
  Range r = RangeOf(a, 2, arr.size());
  for (size_t i = r.begin; i < r.end; ++i) {
    if (ScanMatches(arr.elements()[i], wanted, rt.switches().exact)) return Value::Number(static_cast<double>(i + 1));
  }
  return Value::Number(0);
}

// Sort order of ASORT: by type first (text, dates, logicals, numbers, then
// the rest), then by value; texts compare as unsigned bytes.
int TypeRank(const Value& v) {
  switch (v.type()) {
    case Type::kCharacter:
    case Type::kMemo: return 0;
    case Type::kDate: return 1;
    case Type::kLogical: return 2;
    case Type::kNumber: return 3;
    default: return 4;
  }
}

bool SortsBefore(const Value& x, const Value& y) {
  int rx = TypeRank(x), ry = TypeRank(y);
  if (rx != ry) return rx < ry;
  switch (rx) {
    case 0: return x.text() < y.text();  // std::string compares as unsigned char
    case 1: return x.day() < y.day();
    case 2: return !x.logical() && y.logical();
    case 3: return x.number() < y.number();
    default: return false;
  }
}

// ASORT(array [, start [, count]]): sorts the set elements of the range in
// ascending order; unset elements of the range move behind them.
Value Asort(Runtime&, std::span<Value> args) {
  BuiltinArgs a("ASORT", args);
  ArrayValue& arr = a.Array(0);
  Range r = RangeOf(a, 1, arr.size());
  auto begin = arr.elements().begin() + static_cast<std::ptrdiff_t>(r.begin);
  auto end = arr.elements().begin() + static_cast<std::ptrdiff_t>(r.end);
  auto set_end = std::stable_partition(begin, end, [](const Value& v) { return !v.is_unset(); });
  std::stable_sort(begin, set_end, SortsBefore);
  return a.At(0);
}

void Add(FunctionRegistry& registry, const char* name, NativeFunction fn, int min_args, int max_args) {
  registry.Register(FunctionInfo{name, std::move(fn), FunctionKind::kBuiltin, min_args, max_args});
}

// A function that changes the caller's array and returns it.
void AddChanging(FunctionRegistry& registry, const char* name, NativeFunction fn, int min_args, int max_args) {
  registry.Register(FunctionInfo{name, std::move(fn), FunctionKind::kBuiltin, min_args, max_args,
                                 FunctionEffect::kState, Type::kArray});
}

}  // namespace

void RegisterArrayBuiltins(FunctionRegistry& registry) {
  AddChanging(registry, "AFILL", Afill, 2, 4);
  AddChanging(registry, "ACOPY", Acopy, 2, 5);
  AddChanging(registry, "ADEL", Adel, 2, 2);
  AddChanging(registry, "AINS", Ains, 2, 2);
  Add(registry, "ASCAN", Ascan, 2, 4);
  AddChanging(registry, "ASORT", Asort, 1, 3);
}

}  // namespace hal
