#include "runtime/lang/number_format.h"

#include <charconv>
#include <cmath>

#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

// Digits of |n| in plain decimal notation, shortest form that reads back as
// the same double: integer digits and fraction digits apart.
void ShortestDigits(double n, std::string* integer, std::string* fraction) {
  // The longest fixed form of a double (a subnormal) is about 330 characters.
  char buf[400];
  auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(n), std::chars_format::fixed);
  std::string_view text(buf, static_cast<size_t>(result.ptr - buf));
  size_t point = text.find('.');
  if (point == std::string_view::npos) {
    integer->assign(text);
    fraction->clear();
  } else {
    integer->assign(text.substr(0, point));
    fraction->assign(text.substr(point + 1));
  }
}

// Adds one to a string of decimal digits, growing it on carry out.
void IncrementDigits(std::string* digits) {
  for (size_t i = digits->size(); i-- > 0;) {
    if ((*digits)[i] == '9') {
      (*digits)[i] = '0';
    } else {
      ++(*digits)[i];
      return;
    }
  }
  digits->insert(digits->begin(), '1');
}

bool AllZero(std::string_view digits) {
  for (char c : digits) {
    if (c != '0') return false;
  }
  return true;
}

}  // namespace

RoundedDigits RoundToDigits(double n, int decimals) {
  RoundedDigits out;
  if (!std::isfinite(n)) return out;
  out.ok = true;
  std::string integer, fraction;
  ShortestDigits(n, &integer, &fraction);
  std::string all = integer + fraction;
  const long point = static_cast<long>(integer.size());
  const long cut = point + decimals;  // digits of `all` that survive
  std::string kept;
  if (cut >= static_cast<long>(all.size())) {
    kept = all;
    kept.append(static_cast<size_t>(cut - static_cast<long>(all.size())), '0');
  } else if (cut < 0) {
    // Every digit lies below half the rounding unit: the result is zero.
    kept.clear();
  } else {
    kept = all.substr(0, static_cast<size_t>(cut));
    // Half away from zero: the magnitude goes up; a carry out of the top
    // digit simply adds an integer digit.
    if (all[static_cast<size_t>(cut)] >= '5') IncrementDigits(&kept);
  }
  // `kept` now holds the digits down to the place 10^-decimals; its last
  // max(decimals, 0) digits are the fraction, and negative decimals add zeros.
  const size_t frac_len = decimals > 0 ? static_cast<size_t>(decimals) : 0;
  if (decimals < 0) kept.append(static_cast<size_t>(-decimals), '0');
  if (kept.size() < frac_len + 1) kept.insert(0, frac_len + 1 - kept.size(), '0');
  out.fraction = kept.substr(kept.size() - frac_len);
  out.integer = kept.substr(0, kept.size() - frac_len);
  size_t first = out.integer.find_first_not_of('0');
  out.integer = first == std::string::npos ? "0" : out.integer.substr(first);
  out.negative = std::signbit(n) && !(AllZero(out.integer) && AllZero(out.fraction));
  return out;
}

double RoundHalfAwayFromZero(double n, int decimals) {
  if (!std::isfinite(n)) return n;
  RoundedDigits d = RoundToDigits(n, decimals);
  std::string text = d.integer;
  if (!d.fraction.empty()) text += "." + d.fraction;
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return d.negative ? -value : value;
}

std::string FormatNumber(double n, int width, int decimals) {
  if (width <= 0) return "";
  if (decimals < 0) decimals = 0;
  if (decimals > width) decimals = width;
  for (int dec = decimals; dec >= 0; --dec) {
    RoundedDigits d = RoundToDigits(n, dec);
    if (!d.ok) break;
    std::string text = d.negative ? "-" : "";
    // A pure fraction may lose its leading zero before it loses decimals.
    bool drop_zero = false;
    size_t full = text.size() + d.integer.size() + (dec > 0 ? 1 + d.fraction.size() : 0);
    if (full > static_cast<size_t>(width) && dec > 0 && d.integer == "0" && full - 1 <= static_cast<size_t>(width)) {
      drop_zero = true;
    }
    if (!drop_zero) text += d.integer;
    if (dec > 0) text += "." + d.fraction;
    if (text.size() <= static_cast<size_t>(width)) {
      return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
    }
  }
  return std::string(static_cast<size_t>(width), '*');
}

int StandardNumberWidth(const Value& v) {
  if (v.width() > 0) return v.width();
  return v.decimals() > 0 ? kDefaultNumberWidth + 1 + v.decimals() : kDefaultNumberWidth;
}

std::string NumberToText(const Value& v) { return FormatNumber(v.number(), StandardNumberWidth(v), v.decimals()); }

std::string NumberToTrimmedText(const Value& v) {
  const std::string text = NumberToText(v);
  return std::string(TrimLeadingBlanks(text));
}

Value NumberFromText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool any_digit = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number += text[i++];
    any_digit = true;
  }
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    std::string fraction;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') fraction += text[i++];
    if (!fraction.empty()) {
      number += (any_digit ? "." : "0.") + fraction;
      any_digit = true;
      decimals = static_cast<int>(fraction.size());
    }
  }
  if (!any_digit) return Value::Number(0);
  double value = 0;
  const char* begin = number.data();
  if (*begin == '-') ++begin;
  auto result = std::from_chars(begin, number.data() + number.size(), value);
  if (result.ec != std::errc()) value = 0;  // out of range for a double
  if (number[0] == '-') value = -value;
  return Value::Number(value, Value::kNoWidth, decimals);
}

}  // namespace hal
