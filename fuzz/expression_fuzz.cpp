// Feeds arbitrary bytes to the expression compiler, TYPE() and the evaluator
// against a run time with a few variables, a two-area field source and some
// functions (one of which evaluates texts itself). Any crash, sanitizer
// report or exception other than RuntimeFault is a fault of the evaluator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/macro.h"
#include "runtime/runtime.h"
// The in-memory field source shared with the tests; fuzz targets link only
// the program's libraries, so its one source file is compiled in here.
#include "tests/support/fake_fields.cpp"

namespace {

using hal::FunctionInfo;
using hal::FunctionKind;
using hal::Runtime;
using hal::Value;

struct World {
  World() {
    rt.set_field_access(&fields);
    int a = fields.AddArea(
        "NAME", {{"LNAME", 'C', 15}, {"ACCT", 'N', 6, 2}, {"CHANGED", 'D', 8}, {"ACTIVE", 'L', 1}, {"NOTES", 'M', 10}});
    fields.AddRecord(a, {Value::Chars("Smith"), Value::Number(12.5), Value::Date(hal::DayNumber(2026, 1, 2)),
                         Value::Logical(true), Value::Memo("memo text")});
    int b = fields.AddArea("TODO", {{"CATEGORY", 'C', 10}});
    fields.AddRecord(b, {Value::Chars("Home")});
    fields.Go(a, 1);
    fields.Go(b, 1);
    rt.functions().Register(FunctionInfo{"UPPER",
                                         [](Runtime&, std::span<Value> v) {
                                           std::string s = v[0].is_text() ? v[0].text() : "";
                                           return Value::Chars(hal::AsciiUpper(s));
                                         },
                                         FunctionKind::kBuiltin, 1, 1});
    rt.functions().Register(FunctionInfo{"AFILL",
                                         [](Runtime&, std::span<Value> v) {
                                           if (v[0].is_array()) {
                                             for (Value& e : v[0].array().elements()) e = v[1];
                                           }
                                           return v[0];
                                         },
                                         FunctionKind::kBuiltin, 2, 2});
    rt.functions().Register(FunctionInfo{"EVALQ",
                                         [](Runtime& r, std::span<Value> v) {
                                           if (v.empty() || !v[0].is_text()) return Value::Logical(false);
                                           return hal::EvaluateText(r, v[0].text());
                                         },
                                         FunctionKind::kProgram, 0, 1});
  }

  void Reset() {
    // Texts can make the array hold itself (AFILL(A, A)); empty it so that
    // no cycle of handles outlives the run.
    if (Value* a = rt.memvars().Find("A"); a != nullptr && a->is_array()) {
      for (Value& e : a->array().elements()) e = Value();
    }
    rt.memvars().Clear();
    rt.memvars().Assign("X", Value::Chars("LNAME"));
    rt.memvars().Assign("Q", Value::Chars("EVALQ(Q)"));
    rt.memvars().Assign("N", Value::Number(3));
    rt.memvars().Assign("D", Value::Date(hal::DayNumber(2025, 12, 31)));
    rt.memvars().Assign("L", Value::Logical(false));
    Value arr = Value::NewArray(3);
    arr.array().at(1) = Value::Chars("one");
    arr.array().at(2) = arr;  // an array holding itself
    rt.memvars().Assign("A", arr);
  }

  Runtime rt;
  hal::testing::FakeFields fields;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World();
  if (size == 0) return 0;
  World& w = *world;
  w.Reset();
  w.rt.switches().exact = (data[0] & 1) != 0;
  w.fields.Select(1 + ((data[0] >> 1) & 1));
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  (void)hal::TypeOfText(w.rt, text);
  try {
    auto e = hal::Expression::Compile(w.rt, text);
    e->Evaluate(w.rt);
    e->Evaluate(w.rt);  // again, on the bound tree
  } catch (const hal::RuntimeFault&) {
  }
  try {
    hal::EvaluateText(w.rt, text);
  } catch (const hal::RuntimeFault&) {
  }
  return 0;
}
