/*
 * Checks how picking fields builds the expression for one label line. Toggle takes an index into
 * two parallel lists, names and type codes, adds the field or takes it out again, and returns
 * which of these happened or why it refused. The expression and the marks in items() both follow
 * from the toggles so far, so the order of the calls matters.
 */
#include "print/label_field_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hal {
namespace {

using Pick = LabelFieldList::Pick;

class LabelFieldListTest : public ::testing::Test {
 protected:
  // The values are positions in the lists below, so both must keep the same order.
  enum { kFirst, kLast, kDate, kCount, kActive, kComments };
  LabelFieldList list{{"FIRST", "LAST", "DATE", "COUNT", "ACTIVE", "COMMENTS"}, {"C", "C", "D", "N", "L", "M"}};
};

TEST_F(LabelFieldListTest, SelectingAppendsAndDeselectingRebuildsInListOrder) {
  EXPECT_EQ(list.Toggle(kFirst), Pick::kAdded);
  EXPECT_EQ(list.Toggle(kLast), Pick::kAdded);
  EXPECT_EQ(list.expression(), "FIRST+\" \"+LAST");
  EXPECT_EQ(list.items()[kFirst], "\xFB FIRST");
  EXPECT_EQ(list.Toggle(kFirst), Pick::kRemoved);
  EXPECT_EQ(list.items()[kFirst], "FIRST");
  // Picked again, FIRST goes to the end, although it comes before LAST in the list.
  EXPECT_EQ(list.Toggle(kFirst), Pick::kAdded);
  EXPECT_EQ(list.expression(), "LAST+\" \"+FIRST");
  EXPECT_EQ(list.Toggle(kLast), Pick::kRemoved);
  EXPECT_EQ(list.expression(), "FIRST");
}

TEST_F(LabelFieldListTest, EachTypeAddsItsTextForm) {
  EXPECT_EQ(list.Toggle(kDate), Pick::kAdded);
  EXPECT_EQ(list.expression(), "dtoc(DATE)");
  list.Toggle(kDate);
  list.Toggle(kDate);
  EXPECT_EQ(list.expression(), "dtoc(DATE)");
  list.Toggle(kCount);
  list.Toggle(kActive);
  EXPECT_EQ(list.expression(), "dtoc(DATE)+\" \"+str(COUNT)+\" \"+iif(ACTIVE,\"YES\",\"NO \")");
  // A memo is refused and its item stays unmarked.
  EXPECT_EQ(list.Toggle(kComments), Pick::kMemo);
  EXPECT_EQ(list.items()[kComments], "COMMENTS");
}

TEST(LabelFieldList, ALineOverSixtyCharactersIsRefused) {
  LabelFieldList list({"A23456789012345678901234", "B23456789012345678901234", "C2", "C2345"}, {"C", "C", "C", "C"});
  EXPECT_EQ(list.Toggle(0), Pick::kAdded);
  EXPECT_EQ(list.Toggle(1), Pick::kAdded);  // 24 + 24 + 5 = 53
  EXPECT_EQ(list.expression().size(), 53u);
  EXPECT_EQ(list.Toggle(3), Pick::kTooLong);  // 53 + 5 + 5 > 60
  // A refused pick leaves no mark, so the list still agrees with the expression.
  EXPECT_EQ(list.items()[3], "C2345");
  EXPECT_EQ(list.Toggle(2), Pick::kAdded);  // 53 + 2 + 5 = 60 still fits
}

}  // namespace
}  // namespace hal
