// Which registered functions only compute a value: TYPE() runs only those,
// and a text read from a file where a value is wanted (an index key) may
// rely on the same flags.
#include <gtest/gtest.h>

#include "runtime/lang/function_registry.h"
#include "runtime/runtime.h"

namespace hal {
namespace {

TEST(FunctionEffectsTest, EachFunctionSaysWhatItDoesBesidesItsValue) {
  Runtime rt;
  const struct {
    const char* name;
    FunctionEffect effect;
  } cases[] = {
      {"UPPER", FunctionEffect::kNone},         {"STR", FunctionEffect::kNone},
      {"DTOS", FunctionEffect::kNone},          {"DESCEND", FunctionEffect::kNone},
      {"RECNO", FunctionEffect::kNone},         {"ASCAN", FunctionEffect::kNone},
      {"TYPE", FunctionEffect::kNone},          {"AFILL", FunctionEffect::kState},
      {"ASORT", FunctionEffect::kState},        {"AFIELDS", FunctionEffect::kState},
      {"ADIR", FunctionEffect::kState},         {"LOCK", FunctionEffect::kState},
      {"ISPRINTER", FunctionEffect::kState},    {"SETCOLOR", FunctionEffect::kConsole},
      {"READEXIT", FunctionEffect::kConsole},   {"READINSERT", FunctionEffect::kConsole},
      {"TONE", FunctionEffect::kConsole},       {"RESTSCREEN", FunctionEffect::kConsole},
      {"SAVESCREEN", FunctionEffect::kConsole}, {"ROW", FunctionEffect::kConsole},
      {"INKEY", FunctionEffect::kWaits},
  };
  for (const auto& c : cases) {
    const FunctionInfo* info = rt.functions().Find(c.name);
    ASSERT_NE(info, nullptr) << c.name;
    EXPECT_EQ(info->effect, c.effect) << c.name;
    EXPECT_EQ(info->pure(), c.effect == FunctionEffect::kNone) << c.name;
  }
}

}  // namespace
}  // namespace hal
