/*
 * Checks the date and time built-ins against a fixed clock, so that results depending on today are
 * the same on every run. The fixture installs the clock in its constructor, and the test framework
 * builds a new fixture for each test, so a test may replace the clock without affecting the
 * others. Calls go through the fixture's Call, which passes them to CallBuiltin with that Runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "tests/support/builtin_call.h"

namespace hal {
namespace {

Value C(const char* s) { return Value::Chars(s); }
Value N(double n) { return Value::Number(n); }

class DateBuiltins : public ::testing::Test {
 protected:
  DateBuiltins() {
    // Tuesday, 22 December 2026, 09:05:07.6
    rt_.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 12, 22), 9 * 3600 + 5 * 60 + 7.6));
  }
  Value Call(const char* name, std::vector<Value> args) { return CallBuiltin(rt_, name, std::move(args)); }

  Runtime rt_;
};

// The clock stands at 7.6 seconds past the minute and TIME gives 07: the fraction is cut off, not
// rounded.
TEST_F(DateBuiltins, TodayAndNow) {
  EXPECT_EQ(Call("DATE", {}), Value::Date(DayNumber(2026, 12, 22)));
  EXPECT_EQ(Call("TIME", {}), C("09:05:07"));
}

TEST_F(DateBuiltins, PartsAndNames) {
  const Value d = Value::Date(DayNumber(2026, 12, 22));
  // A blank date is a valid argument and not a fault. Its numeric parts are 0 and its names are
  // empty, but DTOC and DTOS still return eight characters, so columns keep their width.
  const Value blank = Value::BlankDate();
  // clang-format off
  struct {
    const char* name;
    Value arg;
    Value expected;
  } cases[] = {
      {"DAY", d, N(22)},          {"MONTH", d, N(12)},        {"YEAR", d, N(2026)},
      {"DOW", d, N(3)},           {"CDOW", d, C("Tuesday")},  {"CMONTH", d, C("December")},
      {"DTOC", d, C("12/22/26")}, {"DTOS", d, C("20261222")}, {"DAY", blank, N(0)},
      {"MONTH", blank, N(0)},     {"YEAR", blank, N(0)},      {"DOW", blank, N(0)},
      {"CDOW", blank, C("")},     {"CMONTH", blank, C("")},   {"DTOC", blank, C("  /  /  ")},
      {"DTOS", blank, C("        ")},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(Call(c.name, {c.arg}), c.expected) << c.name;
}

// The century depends on the clock's year, 2026: 76 becomes 2076, 50 years ahead, while 77 becomes
// 1977. Moving the fixture's clock to another year can change these expectations. A year of four
// digits is taken as written.
TEST_F(DateBuiltins, CtodPlacesTwoDigitYearsNearToday) {
  struct {
    const char* text;
    int year, month, day;  // year 0: the blank date
  } cases[] = {
      {"12/22/26", 2026, 12, 22}, {"01/02/30", 2030, 1, 2},    {"07/04/76", 2076, 7, 4},
      {"07/04/77", 1977, 7, 4},   {"03/15/1950", 1950, 3, 15}, {"02/29/28", 2028, 2, 29},
      {"02/29/27", 0, 0, 0},      {"  /  /  ", 0, 0, 0},       {"garbage", 0, 0, 0},
  };
  for (const auto& c : cases) {
    Value d = Call("CTOD", {C(c.text)});
    // Text that is no real date, such as 29 February 2027, still gives a date value, the blank one
    // with day number 0. The type is therefore checked before the day is read.
    ASSERT_TRUE(d.is_date()) << c.text;
    EXPECT_EQ(d.day(), c.year == 0 ? 0 : DayNumber(c.year, c.month, c.day)) << c.text;
  }
  // A date written with DTOC reads back as itself.
  Value d = Value::Date(DayNumber(2001, 9, 30));
  // This holds because 01 falls back into 2001. DTOC writes two year digits, so a date in 1950
  // would not survive the same trip.
  EXPECT_EQ(Call("CTOD", {Call("DTOC", {d})}), d);
}

TEST_F(DateBuiltins, TimeRollsWithTheClock) {
  // A tenth of a second before midnight, rounding would produce 24:00:00.
  rt_.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 1, 1), 86399.9));
  EXPECT_EQ(Call("TIME", {}), C("23:59:59"));
  rt_.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 1, 1), 0));
  EXPECT_EQ(Call("TIME", {}), C("00:00:00"));
}

// A text that looks like a date is not converted on the way in; CTOD has to be called for that,
// and it in turn refuses a date.
TEST_F(DateBuiltins, WrongTypesFault) {
  for (const char* name : {"DAY", "MONTH", "YEAR", "DOW", "CDOW", "CMONTH", "DTOC", "DTOS"}) {
    try {
      Call(name, {C("12/22/26")});
      ADD_FAILURE() << name << ": no fault";
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind(), FaultKind::kTypeMismatch) << name;
    }
  }
  EXPECT_THROW(Call("CTOD", {Value::Date(1)}), RuntimeFault);
}

}  // namespace
}  // namespace hal
