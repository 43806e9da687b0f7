/*
 * Lets expression texts ask about tables, by registering small functions that get the Runtime and
 * the call's arguments and return a Value. Functions on the open table reach the current area
 * through Current(), while SELECT, ALIAS and USED turn their optional argument into an area number
 * with AreaOf(). That number is 0 when no area matches, so it is tested before an area is fetched
 * with it. AFIELDS also writes into the caller's arrays, and LOCK acts on the area's changes()
 * rather than just reading.
 */
#include "runtime/storage/table_functions.h"

#include <algorithm>

#include "runtime/lang/builtins/builtin_args.h"
#include "runtime/lang/expression_cache.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

WorkArea& Current(Runtime& rt) { return rt.work_areas().current(); }

Value Number(double n) { return Value::Number(n); }

// The area an optional argument names: a number or an alias; the current
// area when it is absent. 0 when it names none.
int AreaOf(Runtime& rt, const BuiltinArgs& a, size_t i) {
  if (!a.Has(i)) return rt.work_areas().current_number();
  const Value& v = a.At(i);
  if (v.is_number()) {
    int64_t n = a.Integer(i);
    // An explicit 0 means the current area, the same as leaving the argument out.
    if (n == 0) return rt.work_areas().current_number();
    // The range is checked on the 64-bit value before it is narrowed, so a huge number gives 0 and
    // cannot wrap round to a real area.
    return n >= 1 && n <= WorkAreas::kMaxAreas ? static_cast<int>(n) : 0;
  }
  return rt.work_areas().FindAlias(a.Text(i));
}

// The defaults suit a function that only reads; one that changes state passes its effect, as
// AFIELDS and LOCK do.
void Add(FunctionRegistry& registry, const char* name, NativeFunction fn, int min_args, int max_args,
         FunctionEffect effect = FunctionEffect::kNone, Type result = Type::kNil) {
  registry.Register(FunctionInfo{name, std::move(fn), FunctionKind::kBuiltin, min_args, max_args, effect, result});
}

Value Afields(Runtime& rt, std::span<Value> args) {
  BuiltinArgs a("AFIELDS", args);
  WorkArea& area = Current(rt);
  if (!area.used()) return Number(0);
  const auto fields = area.record().fields();
  size_t filled = 0;
  // The argument's position picks the property: names, types, widths, then decimals. An omitted
  // argument is skipped without shifting the later ones.
  for (size_t which = 0; which < 4 && which < a.size(); ++which) {
    if (!a.Has(which)) continue;
    ArrayValue& array = a.Array(which);
    // The shorter side sets the limit: with 10 fields, an array of 3 gets the first 3, and one of
    // 12 keeps its last 2 elements as they were.
    size_t n = std::min(array.size(), fields.size());
    for (size_t k = 0; k < n; ++k) {
      const DbfField& f = fields[k];
      // Array elements count from 1, the field span from 0.
      Value& slot = array.at(k + 1);
      switch (which) {
        case 0: slot = Value::Chars(f.name); break;
        case 1: slot = Value::Chars(std::string(1, f.type)); break;
        case 2: slot = Value::Number(f.width); break;
        default: slot = Value::Number(f.decimals); break;
      }
    }
    filled = std::max(filled, n);
  }
  // With a names array the result is the largest fill among all the arrays given: for 5 fields,
  // arrays of 3 and 5 elements return 5. Without one it is the field count, whatever was filled.
  return Number(static_cast<double>(a.Has(0) ? filled : fields.size()));
}

}  // namespace

// clang-format off
void RegisterTableFunctions(FunctionRegistry& registry) {
  Add(registry, "RECNO", [](Runtime& rt, std::span<Value>) { return Number(Current(rt).recno()); }, 0, 0);
  Add(registry, "LASTREC", [](Runtime& rt, std::span<Value>) { return Number(Current(rt).cursor().Refresh()); }, 0, 0);
  Add(registry, "RECCOUNT", [](Runtime& rt, std::span<Value>) { return Number(Current(rt).cursor().Refresh()); }, 0, 0);
  Add(registry, "EOF", [](Runtime& rt, std::span<Value>) { return Value::Logical(Current(rt).eof()); }, 0, 0);
  Add(registry, "BOF", [](Runtime& rt, std::span<Value>) { return Value::Logical(Current(rt).cursor().bof()); }, 0, 0);
  Add(registry, "FOUND", [](Runtime& rt, std::span<Value>) { return Value::Logical(Current(rt).cursor().found()); }, 0, 0);
  Add(registry, "DELETED",
      [](Runtime& rt, std::span<Value>) {
        WorkArea& area = Current(rt);
        // With no table open the answer is false and the cursor is not asked.
        return Value::Logical(area.used() && area.cursor().deleted());
      },
      0, 0);
  Add(registry, "SELECT",
      [](Runtime& rt, std::span<Value> args) {
        BuiltinArgs a("SELECT", args);
        return Number(a.Has(0) ? AreaOf(rt, a, 0) : rt.work_areas().current_number());
      },
      0, 1);
  Add(registry, "ALIAS",
      [](Runtime& rt, std::span<Value> args) {
        BuiltinArgs a("ALIAS", args);
        int n = AreaOf(rt, a, 0);
        return Value::Chars(n == 0 ? std::string() : rt.work_areas().area(n).alias());
      },
      0, 1);
  Add(registry, "USED",
      [](Runtime& rt, std::span<Value> args) {
        BuiltinArgs a("USED", args);
        int n = AreaOf(rt, a, 0);
        return Value::Logical(n != 0 && rt.work_areas().area(n).used());
      },
      0, 1);
  Add(registry, "FCOUNT", [](Runtime& rt, std::span<Value>) { return Number(Current(rt).record().FieldCount()); }, 0, 0);
  Add(registry, "FIELDNAME",
      [](Runtime& rt, std::span<Value> args) {
        BuiltinArgs a("FIELDNAME", args);
        int64_t n = a.Integer(0);
        // Bounded before the cast to int: 4294967297 would otherwise become 1 and name the first
        // field. FieldName() then checks against the real field count.
        return Value::Chars(n < 1 || n > 0xFFFF ? std::string() : Current(rt).record().FieldName(static_cast<int>(n)));
      },
      1, 1);
  Add(registry, "FIELD",
      [](Runtime& rt, std::span<Value> args) {
        BuiltinArgs a("FIELD", args);
        int64_t n = a.Integer(0);
        return Value::Chars(n < 1 || n > 0xFFFF ? std::string() : Current(rt).record().FieldName(static_cast<int>(n)));
      },
      1, 1);
  Add(registry, "AFIELDS", Afields, 0, 4, FunctionEffect::kState, Type::kNumber);  // fills the caller's arrays
  Add(registry, "INDEXKEY",
      [](Runtime& rt, std::span<Value> args) {
        BuiltinArgs a("INDEXKEY", args);
        int64_t n = a.IntegerOr(0, 0);
        // Unlike field numbers, 0 is let through here, and it is also what an omitted argument
        // gives.
        return Value::Chars(n < 0 || n > 0xFFFF ? std::string() : Current(rt).indexes().IndexKey(static_cast<int>(n)));
      },
      0, 1);
  Add(registry, "INDEXORD", [](Runtime& rt, std::span<Value>) { return Number(Current(rt).indexes().order()); }, 0, 0);
  Add(registry, "INDEXEXT", [](Runtime&, std::span<Value>) { return Value::Chars(WorkArea::kIndexExtension); }, 0, 0);
  Add(registry, "NETERR", [](Runtime& rt, std::span<Value>) { return Value::Logical(rt.work_areas().neterr()); }, 0, 0);
  Add(registry, "LOCK", [](Runtime& rt, std::span<Value>) { return Value::Logical(Current(rt).changes().Lock()); },
      0, 0, FunctionEffect::kState, Type::kLogical);
}
// clang-format on

}  // namespace hal
