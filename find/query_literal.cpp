/*
 * Writes texts, dates and numbers as expression source, choosing for each value a notation that
 * can hold it.
 */
#include "find/query_literal.h"

#include <cmath>
#include <cstdio>

#include "runtime/core/date.h"
#include "runtime/lang/number_format.h"

namespace hal {

std::string TextLiteral(std::string_view text) {
  for (const auto& [open, close] : {std::pair{'"', '"'}, std::pair{'\'', '\''}, std::pair{'[', ']'}}) {
    // Only the closing delimiter matters, as it would end the literal early: a"b becomes 'a"b',
    // and a[b still fits in double quotes.
    if (text.find(close) == std::string_view::npos) return open + std::string(text) + close;
  }
  // Every delimiter occurs: double-quoted pieces with each double quote
  // between single quotes.
  std::string joined = "(";
  // Collects characters up to the next double quote. The text "]'a holds all three closing
  // delimiters and becomes ('"'+"]'a"); the parentheses keep the sum one operand inside a larger
  // expression.
  std::string piece;
  auto flush = [&] {
    if (piece.empty()) return;
    if (joined.size() > 1) joined += '+';
    joined += '"' + piece + '"';
    piece.clear();
  };
  for (char c : text) {
    if (c != '"') {
      piece += c;
      continue;
    }
    flush();
    if (joined.size() > 1) joined += '+';
    joined += "'\"'";
  }
  flush();
  return joined + ")";
}

std::string DateLiteral(int32_t day) {
  // Day numbers of zero or below stand for the empty date and must not reach the calendar
  // conversion.
  if (day <= 0) return "CTOD(\"\")";
  const CivilDate date = FromDayNumber(day);
  char text[32];
  std::snprintf(text, sizeof text, "CTOD(\"%02d/%02d/%04d\")", date.month, date.day, date.year);
  return text;
}

std::string NumberLiteral(const Value& number) {
  const double n = number.is_number() ? number.number() : 0;
  if (!std::isfinite(n)) return "0";
  std::string text = NumberToTrimmedText(number);
  if (text.find('*') == std::string::npos && !text.empty()) return text;
  // Too wide for its standard width: all its digits.
  char buffer[400];
  // The largest double has 309 digits before the point, so the buffer leaves room for decimals
  // too.
  std::snprintf(buffer, sizeof buffer, "%.*f", number.decimals() > 0 ? number.decimals() : 0, n);
  return buffer;
}

}  // namespace hal
