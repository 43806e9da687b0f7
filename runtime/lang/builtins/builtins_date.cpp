// Date and time built-ins. "Today" and "now" come from the run time's clock,
// so tests can fix them. The blank date gives 0 for the numeric parts and ""
// for the names.
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/core/date.h"
#include "runtime/lang/builtins/builtin_args.h"
#include "runtime/lang/builtins/builtins.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

CivilDate PartsOf(int32_t day) { return day > 0 ? FromDayNumber(day) : CivilDate{}; }

Value DateFn(Runtime& rt, std::span<Value>) { return Value::Date(rt.clock().Today()); }

Value Day(Runtime&, std::span<Value> args) {
  BuiltinArgs a("DAY", args);
  return Value::Number(PartsOf(a.Date(0)).day);
}

Value Month(Runtime&, std::span<Value> args) {
  BuiltinArgs a("MONTH", args);
  return Value::Number(PartsOf(a.Date(0)).month);
}

Value Year(Runtime&, std::span<Value> args) {
  BuiltinArgs a("YEAR", args);
  return Value::Number(PartsOf(a.Date(0)).year);
}

// DOW(d): 1 = Sunday ... 7 = Saturday.
Value Dow(Runtime&, std::span<Value> args) {
  BuiltinArgs a("DOW", args);
  return Value::Number(DayOfWeek(a.Date(0)));
}

Value Cdow(Runtime&, std::span<Value> args) {
  BuiltinArgs a("CDOW", args);
  return Value::Chars(WeekdayName(a.Date(0)));
}

Value Cmonth(Runtime&, std::span<Value> args) {
  BuiltinArgs a("CMONTH", args);
  return Value::Chars(MonthName(PartsOf(a.Date(0)).month));
}

Value Dtoc(Runtime&, std::span<Value> args) {
  BuiltinArgs a("DTOC", args);
  return Value::Chars(DateToText(a.Date(0)));
}

// CTOD(text): MM/DD/YY or MM/DD/YYYY; a two-digit year is the one within 50
// years of the clock's current year. Unreadable text is the blank date.
Value Ctod(Runtime& rt, std::span<Value> args) {
  BuiltinArgs a("CTOD", args);
  int current_year = FromDayNumber(rt.clock().Today()).year;
  return Value::Date(TextToDate(a.Text(0), current_year));
}

Value Dtos(Runtime&, std::span<Value> args) {
  BuiltinArgs a("DTOS", args);
  return Value::Chars(DateToSortable(a.Date(0)));
}

// TIME(): "HH:MM:SS" of the clock's time of day.
Value Time(Runtime& rt, std::span<Value>) {
  double seconds = rt.clock().SecondsSinceMidnight();
  long s = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) % 86400 : 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return Value::Chars(buf);
}

void Add(FunctionRegistry& registry, const char* name, NativeFunction fn, int min_args, int max_args) {
  registry.Register(FunctionInfo{name, std::move(fn), FunctionKind::kBuiltin, min_args, max_args});
}

}  // namespace

void RegisterDateBuiltins(FunctionRegistry& registry) {
  Add(registry, "DATE", DateFn, 0, 0);
  Add(registry, "DAY", Day, 1, 1);
  Add(registry, "MONTH", Month, 1, 1);
  Add(registry, "YEAR", Year, 1, 1);
  Add(registry, "DOW", Dow, 1, 1);
  Add(registry, "CDOW", Cdow, 1, 1);
  Add(registry, "CMONTH", Cmonth, 1, 1);
  Add(registry, "DTOC", Dtoc, 1, 1);
  Add(registry, "CTOD", Ctod, 1, 1);
  Add(registry, "DTOS", Dtos, 1, 1);
  Add(registry, "TIME", Time, 0, 0);
}

}  // namespace hal
