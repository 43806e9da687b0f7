/*
 * Checks a shortcut that builds index keys straight from a record's bytes instead of evaluating
 * the key expression. A planner reads the key text against the table's fields and gives a plan
 * only for forms it can handle; the plan then turns a raw record into a key. One test covers which
 * texts get a plan, the other compares planned keys with evaluated ones.
 */
#include "runtime/storage/upper_fields_key.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/index/index_key.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::TempCwd;

TEST(UpperFieldsKeyTest, OnlyUpperOfCharacterFieldsHasAPlan) {
  TempCwd cwd;
  testing::CreateContactTable();
  auto table = DbfTable::Open("NAME.DBF", {});
  // Letter case and blanks in the text do not matter, but one unsuitable term, such as the bare
  // field in "upper(last)+first", rules out the whole key.
  const std::pair<const char*, bool> cases[] = {
      {"upper(last)+upper(first)+upper(mi)", true},
      {"UPPER( Company ) + upper(LAST)", true},
      {"upper(acct)", true},
      {"upper(trim(last))", false},
      {"upper(last)+first", false},
      {"upper(nosuch)", false},
      {"upper(date)", false},  // a date field
      {"upper(m->last)", false},
      {"last", false},
  };
  for (const auto& [text, planned] : cases) EXPECT_EQ(PlanUpperFieldsKey(text, *table).has_value(), planned) << text;
}

// The planned key is byte for byte what the evaluator makes of the text,
// accented letters (which UPPER() folds too) included.
TEST(UpperFieldsKeyTest, AgreesWithTheEvaluator) {
  TempCwd cwd;
  testing::CreateContactTable();
  Runtime rt;
  WorkArea& area = rt.work_areas().current();
  ASSERT_TRUE(area.Use("NAME"));
  const char letters[] = {'a', 'Z', ' ', '\x81', '\x9A', '\x82', '\x85', '\xA4', 'm', '\'', '1'};
  // A fixed seed gives the same words on each run, so a failing record number can be reproduced.
  std::mt19937 rng(11);
  auto word = [&](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += letters[rng() % sizeof letters];
    return s;
  };
  for (int i = 0; i < 200; ++i) testing::AddContact(area, {word(15), word(15), word(1), word(40), word(7), "MA"});
  auto table = DbfTable::Open("NAME.DBF", {});
  const char* texts[] = {testing::kNameKey, testing::kCompanyKey, testing::kAcctKey};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::optional<UpperFieldsKey> plan = PlanUpperFieldsKey(text, *table);
    ASSERT_TRUE(plan.has_value());
    auto compiled = Expression::Compile(rt, text);
    std::string record, fast, evaluated;
    for (uint32_t r = 1; r <= area.LastRec(); ++r) {
      // The evaluator reads the area's current record while the plan reads raw bytes through a
      // second handle, so both must be on record r.
      area.Goto(r);
      table->ReadRecord(r, &record);
      const Value& v = compiled->Evaluate(rt);
      // Using the text's own size as the key length means nothing is padded or cut, and the
      // planned key is then built to that same length.
      EncodeKey(v, KeyType::kCharacter, v.text().size(), &evaluated);
      ComputeUpperFieldsKey(*plan, record, evaluated.size(), &fast);
      ASSERT_EQ(fast, evaluated) << "record " << r;
    }
  }
}

}  // namespace
}  // namespace hal
