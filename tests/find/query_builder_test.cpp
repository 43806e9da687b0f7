// QUERY over a real contact table, driven by keys on the headless screen:
// building terms of every form, the length limit, Count, What and Edit.
#include "find/query_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "tests/support/contact_desk.h"

namespace hal {
namespace {

using testing::ContactDesk;

// Positions in the builder's field list: the pseudo-field, then DESX.
constexpr int kDeleted = 1;
constexpr int kLastName = 9;
constexpr int kCompany = 11;
constexpr int kBusCity = 15;
constexpr int kHomeCity = 23;
constexpr int kComments = 28;
constexpr int kSetupDate = 29;

class QueryBuilderTest : public ::testing::Test {
 protected:
  QueryBuilderTest() {
    desk.Add({{"LAST", "Smith"}, {"BCITY", "Boston"}, {"HCITY", "Boston"}, {"COMPANY", "Say \"Hi\" Inc"}});
    desk.Add({{"LAST", "Jones"}, {"BCITY", "BOSTON"}, {"COMPANY", "O'Hara's [East]"}});
    desk.Add({{"LAST", "Brown"}, {"BCITY", "Austin"}, {"COMPANY", "AT&T"}}, /*deleted=*/true);
    desk.Add({{"LAST", "Adams"}, {"BCITY", ""}, {"COMPANY", "Acme"}});
    desk.contacts().GoTop();
  }

  ScreenHarness& keys() { return desk.harness; }
  void Pick(int n) {
    for (int i = 1; i < n; ++i) keys().Key("Down");
    keys().Key("Enter");
  }
  void Start() {
    keys().Start([&] {
      QueryBuilderArgs args{*desk.rt.memvars().Find("FLDSX"), *desk.rt.memvars().Find("DESX"),
                            *desk.rt.memvars().Find("TYPX"), "Quit to Main Menu"};
      returned = BuildQuery(desk.rt, args);
    });
  }
  void Go() { keys().Continue(); }
  bool Shows(std::string_view text) { return keys().Screen().find(text) != std::string::npos; }
  std::string Query() { return desk.Var("QUERY_EXP"); }

  // "Build a new query", field `field`, operator `op`, typed value `value`.
  void BuildTyped(int field, int op, std::string_view value) {
    keys().Type("B");
    Pick(field);
    Pick(op);
    keys().Type("T").Type(value).Key("Enter");
  }

  ContactDesk desk;
  std::string returned;
};

TEST_F(QueryBuilderTest, TypedCityIgnoringCaseCountsBothSpellings) {
  BuildTyped(kBusCity, 1, "boston");
  keys().Type("Y");     // ignore case
  keys().Key("Enter");  // DONE
  keys().Type("W");     // What is current query
  Start();
  EXPECT_EQ(Query(), "(UPPER(BCITY)=UPPER(\"boston\"))");
  EXPECT_TRUE(Shows("Current QUERY")) << keys().Screen();
  EXPECT_TRUE(Shows("(UPPER(BCITY)=UPPER(\"boston\"))")) << keys().Screen();
  keys().Key("Esc").Type("C");
  Go();
  EXPECT_TRUE(Shows("2 matches found")) << keys().Screen();
  EXPECT_TRUE(Shows("4 records counted")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  Go();
  ASSERT_TRUE(keys().finished());
  EXPECT_EQ(returned, Query());
}

}  // namespace
}  // namespace hal
