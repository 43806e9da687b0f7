// Reading memory variables and text values: a copy of the variable or an
// unset value, the text of a character or memo value or "".
#include "runtime/lang/variable_value.h"

#include <gtest/gtest.h>

#include "runtime/lang/memvar_store.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"

namespace hal::ui {
namespace {

TEST(VariableValueTest, AVisibleArrayIsCopiedAndAMissingNameGivesAnUnsetValue) {
  Runtime rt;
  Value& names = rt.memvars().DeclarePublic("FLDSX");
  names = Value::NewArray(2);
  names.array().at(1) = Value::Chars("LAST");
  const Value copy = VariableValue(rt, "fldsx");
  ASSERT_TRUE(copy.is_array());
  EXPECT_EQ(copy.array().size(), 2u);
  EXPECT_EQ(copy.array().at(1).text(), "LAST");
  EXPECT_TRUE(VariableValue(rt, "NOSUCHVAR").is_unset());
}

TEST(TextOrEmptyTest, CharacterAndMemoTextStandOtherTypesGiveNothing) {
  EXPECT_EQ(TextOrEmpty(Value::Chars(" Smith  ")), " Smith  ");
  EXPECT_EQ(TextOrEmpty(Value::Memo("line\r\nline")), "line\r\nline");
  EXPECT_EQ(TextOrEmpty(Value::Number(12)), "");
  EXPECT_EQ(TextOrEmpty(Value::Logical(true)), "");
  EXPECT_EQ(TextOrEmpty(Value()), "");
}

}  // namespace
}  // namespace hal::ui
