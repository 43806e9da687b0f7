/*
 * Runs CreateSharedVariables on a new runtime and checks what it leaves behind: arrays in which
 * entry i describes field i of the contact table, a blank edit variable for each of the first 26
 * fields, and a few label texts.
 */
#include "contacts/shared_variables.h"

#include <gtest/gtest.h>

#include "runtime/runtime.h"

namespace hal {
namespace {

TEST(SharedVariables, ArraysAreParallelToTheContactTable) {
  Runtime rt;
  CreateSharedVariables(rt);
  const double widths[] = {7, 3, 3,  3, 3,  15, 1,  15, 15, 40, 30, 30, 30, 20,
                           2, 6, 14, 5, 14, 30, 30, 20, 2,  6,  14, 14, 10, 8};
  ArrayValue& lenx = rt.memvars().Find("LENX")->array();
  ArrayValue& typx = rt.memvars().Find("TYPX")->array();
  ArrayValue& fldsx = rt.memvars().Find("FLDSX")->array();
  ASSERT_EQ(lenx.size(), 28u);
  // Entries of the runtime's arrays count from 1 and those of widths from 0: entry 6 is checked
  // against widths[5], so the variable named M plus that field's name must hold 15 blanks.
  for (size_t i = 1; i <= 28; ++i) {
    EXPECT_EQ(lenx.at(i).number(), widths[i - 1]) << i;
    EXPECT_EQ(typx.at(i).text(), i <= 26 ? "C" : (i == 27 ? "M" : "D")) << i;
    if (i <= 26) {
      // Each edit-buffer variable is exactly as wide as its field.
      const Value* m = rt.memvars().Find("M" + fldsx.at(i).text());
      ASSERT_NE(m, nullptr) << fldsx.at(i).text();
      EXPECT_EQ(m->text(), std::string(static_cast<size_t>(widths[i - 1]), ' '));
    }
  }
  EXPECT_EQ(fldsx.at(28).text(), "DATE");
  EXPECT_EQ(rt.memvars().Find("DESX")->array().at(11).text(), "Compny Dpt");
  EXPECT_EQ(rt.memvars().Find("DB_SIZE")->number(), 28);
  EXPECT_EQ(rt.memvars().Find("FLDS1")->array().size(), 12u);
  EXPECT_EQ(rt.memvars().Find("FLDS2")->array().at(9).text(), "hfax");
  EXPECT_EQ(rt.memvars().Find("TVIEW")->array().at(4).text(), "Quit to main");
}

}  // namespace
}  // namespace hal
