// Evaluating a compiled expression again must not allocate: field reads,
// variable reads, call arguments and results reuse the nodes' storage. This
// program counts every operator new to check it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "tests/support/fake_fields.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free on purpose; GCC cannot see that
// both halves are replaced together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace hal {
namespace {

class ExpressionAllocTest : public ::testing::Test {
 protected:
  ExpressionAllocTest() {
    rt_.set_field_access(&fields_);
    int area = fields_.AddArea("NAME", {{"BCITY", 'C', 20}, {"LNAME", 'C', 25}, {"ACCT", 'N', 6}, {"NOTES", 'M'}});
    fields_.AddRecord(area, {Value::Chars("Boston"), Value::Chars("A rather long last name"), Value::Number(42),
                             Value::Memo("a memo text long enough to live on the heap")});
    fields_.AddRecord(area, {Value::Chars("Salem"), Value::Chars("Short"), Value::Number(4), Value::Memo("")});
    fields_.Go(area, 1);
    rt_.memvars().Assign("WANTED", Value::Chars("A rather long last name, longer than the field"));
    // UPPER returns a new text, as built-ins do; DELETED returns a logical.
    rt_.functions().Register(FunctionInfo{"UPPER",
                                          [](Runtime&, std::span<Value> a) {
                                            Value v = Value::Chars(a[0].text());
                                            for (char& c : v.mutable_text())
                                              c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                                            return v;
                                          },
                                          FunctionKind::kBuiltin, 1, 1});
    rt_.functions().Register(FunctionInfo{"DELETED", [](Runtime&, std::span<Value>) { return Value::Logical(false); },
                                          FunctionKind::kBuiltin, 0, 0});
    rt_.functions().Register(
        FunctionInfo{"SAME", [](Runtime&, std::span<Value> a) { return Value::Logical(a[0].text().size() > 3); },
                     FunctionKind::kBuiltin, 1, 1});
  }

  // Allocations of `runs` evaluations after a first one that binds names.
  long AllocationsPerRuns(const char* text, int runs) {
    auto e = Expression::Compile(rt_, text);
    for (int record : {1, 2}) {
      fields_.Go(1, record);
      e->Evaluate(rt_);
    }
    long before = g_allocations.load();
    for (int i = 0; i < runs; ++i) {
      fields_.Go(1, 1 + i % 2);
      e->Evaluate(rt_);
    }
    return g_allocations.load() - before;
  }

  Runtime rt_;
  testing::FakeFields fields_;
};

TEST_F(ExpressionAllocTest, OperatorsFieldsAndVariablesAllocateNothing) {
  for (const char* text :
       {"LNAME = m->wanted .AND. ACCT > 5 .OR. \"memo\" $ NOTES",
        "IIF(ACCT > 5, LNAME + BCITY, BCITY - LNAME) = WANTED", "SAME(LNAME) .AND. SAME(NOTES) .AND. SAME(WANTED)"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(AllocationsPerRuns(text, 100), 0);
  }
}

TEST_F(ExpressionAllocTest, CallPathAddsNothingToWhatTheFunctionAllocates) {
  // UPPER of a 20-character field builds one heap text per call; the
  // evaluator's own path (argument passing, comparison, .AND., .NOT.) adds
  // nothing.
  EXPECT_LE(AllocationsPerRuns("(UPPER(BCITY)=\"BOSTON\").AND.!DELETED()", 100), 100);
}

}  // namespace
}  // namespace hal
