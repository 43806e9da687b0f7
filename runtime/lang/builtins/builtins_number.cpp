// Numeric built-ins: STR, STRZERO, VAL, INT, ROUND, MAX, MIN, ABS. The text
// forms follow number_format.h.
#include <cmath>
#include <string>

#include "runtime/lang/builtins/builtin_args.h"
#include "runtime/lang/builtins/builtins.h"
#include "runtime/lang/number_format.h"

namespace hal {

namespace {

// The width and decimals STR(n [, width [, decimals]]) asks for. A width
// given alone means no decimals, as in the language.
void StrLayout(const BuiltinArgs& a, int* width, int* decimals) {
  const Value& n = a.At(0);
  if (!n.is_number()) a.Mismatch(0);
  if (!a.Has(1)) {
    *width = StandardNumberWidth(n);
    *decimals = n.decimals();
    return;
  }
  int64_t w = a.Integer(1);
  if (w > kMaxNumberWidth) a.Bad("width out of range");
  int64_t d = a.IntegerOr(2, 0);
  *width = static_cast<int>(w < 0 ? 0 : w);
  *decimals = static_cast<int>(d < 0 ? 0 : (d > kMaxNumberWidth ? kMaxNumberWidth : d));
}

Value Str(Runtime&, std::span<Value> args) {
  BuiltinArgs a("STR", args);
  int width = 0, decimals = 0;
  StrLayout(a, &width, &decimals);
  return Value::Chars(FormatNumber(a.Number(0), width, decimals));
}

// STRZERO(): STR() with the leading blanks as zeros; a minus sign moves to
// the front ("-005"). Asterisks of an overflow stay asterisks.
Value StrZero(Runtime&, std::span<Value> args) {
  BuiltinArgs a("STRZERO", args);
  int width = 0, decimals = 0;
  StrLayout(a, &width, &decimals);
  std::string s = FormatNumber(a.Number(0), width, decimals);
  if (s.find('*') != std::string::npos) return Value::Chars(std::move(s));
  bool negative = s.find('-') != std::string::npos;
  for (char& c : s) {
    if (c == ' ' || c == '-') c = '0';
  }
  if (negative && !s.empty()) s[0] = '-';
  return Value::Chars(std::move(s));
}

Value Val(Runtime&, std::span<Value> args) {
  BuiltinArgs a("VAL", args);
  return NumberFromText(a.Text(0));
}

// INT(n): n truncated toward zero, no decimals.
Value Int(Runtime&, std::span<Value> args) {
  BuiltinArgs a("INT", args);
  double n = a.Number(0);
  double t = std::isfinite(n) ? std::trunc(n) : n;
  return Value::Number(t == 0 ? 0.0 : t);
}

// ROUND(n, places): half away from zero; negative places round to tens,
// hundreds, ...; the result shows max(places, 0) decimals.
Value Round(Runtime&, std::span<Value> args) {
  BuiltinArgs a("ROUND", args);
  double n = a.Number(0);
  int64_t places = a.Integer(1);
  if (places > 20) places = 20;  // below a double's resolution anyway
  if (places < -400) places = -400;
  int p = static_cast<int>(places);
  double r = RoundHalfAwayFromZero(n, p);
  return Value::Number(r == 0 ? 0.0 : r, Value::kNoWidth, p > 0 ? p : 0);
}

Value Abs(Runtime&, std::span<Value> args) {
  BuiltinArgs a("ABS", args);
  const Value& v = a.At(0);
  if (!v.is_number()) a.Mismatch(0);
  return Value::Number(std::fabs(v.number()), v.width(), v.decimals());
}

// MAX/MIN of two numbers or of two dates; the chosen argument is returned
// as it is (with its width and decimals).
Value Extreme(const char* name, std::span<Value> args, bool want_max) {
  BuiltinArgs a(name, args);
  const Value& x = a.At(0);
  const Value& y = a.At(1);
  if (x.is_number()) {
    if (!y.is_number()) a.Mismatch(1);
    bool first = want_max ? x.number() >= y.number() : x.number() <= y.number();
    return first ? x : y;
  }
  if (x.is_date()) {
    if (!y.is_date()) a.Mismatch(1);
    bool first = want_max ? x.day() >= y.day() : x.day() <= y.day();
    return first ? x : y;
  }
  a.Mismatch(0);
}

void Add(FunctionRegistry& registry, const char* name, NativeFunction fn, int min_args, int max_args) {
  registry.Register(FunctionInfo{name, std::move(fn), FunctionKind::kBuiltin, min_args, max_args});
}

}  // namespace

void RegisterNumberBuiltins(FunctionRegistry& registry) {
  Add(registry, "STR", Str, 1, 3);
  Add(registry, "STRZERO", StrZero, 1, 3);
  Add(registry, "VAL", Val, 1, 1);
  Add(registry, "INT", Int, 1, 1);
  Add(registry, "ROUND", Round, 2, 2);
  Add(registry, "ABS", Abs, 1, 1);
  Add(
      registry, "MAX", [](Runtime&, std::span<Value> args) { return Extreme("MAX", args, true); }, 2, 2);
  Add(
      registry, "MIN", [](Runtime&, std::span<Value> args) { return Extreme("MIN", args, false); }, 2, 2);
}

}  // namespace hal
