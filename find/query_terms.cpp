/*
 * Turns the user's choices into the text of a condition. A value function first makes a TermValue,
 * which carries the text and its kind; BuildTerm then combines it with a field and an operator
 * into one term in parentheses or one function call, and AppendTerm joins that to the query.
 * Because each term is closed in itself, a "!" put before it negates the whole of it. Nothing here
 * keeps state between calls.
 */
#include "find/query_terms.h"

#include <cstdio>

#include "find/query_literal.h"
#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

std::string Upper(std::string_view text) { return "UPPER(" + std::string(text) + ")"; }

}  // namespace

// The spans refer to constants that live as long as the program, so callers may keep them.
std::span<const QueryOperator> OperatorsForType(std::string_view type) {
  if (type == "M") return kMemoOperators;
  if (type == "L") return kLogicalOperators;
  if (type == "C") return kCharacterOperators;
  if (type == "N" || type == "D")
    return std::span<const QueryOperator>(kCharacterOperators).first(kComparisonOperatorCount);
  return {};
}

TermValue TextValue(std::string_view typed) {
  // Trimmed before measuring, because Starts With compares that many characters: "Smith  " gives
  // length 5, not 7.
  const std::string_view text = TrimTrailingBlanks(typed);
  TermValue value;
  value.text = TextLiteral(text);
  value.length = text.size();
  value.has_semicolon = text.find(';') != std::string_view::npos;
  return value;
}

TermValue NumberValue(const Value& number) {
  return TermValue{TermValueKind::kLiteral, NumberLiteral(number), 0, false};
}

TermValue DateValue(int32_t day) { return TermValue{TermValueKind::kLiteral, DateLiteral(day), 0, false}; }

TermValue EmptyTest(std::string_view field, bool negated) {
  return TermValue{TermValueKind::kEmptyTest, (negated ? "!EMPTY(" : "EMPTY(") + std::string(field) + ")", 0, false};
}

// A count of 5 gives "SPACE( 5)". The buffer has room for any int, and a negative count gives
// length 0.
TermValue SpacesValue(int count) {
  char text[32];
  std::snprintf(text, sizeof text, "SPACE(%2d)", count);
  return TermValue{TermValueKind::kSpaces, text, static_cast<size_t>(count > 0 ? count : 0), false};
}

TermValue LogicalValue(std::string_view field, bool negated) {
  return TermValue{TermValueKind::kLogical, std::string(negated ? "!" : "").append(field), 0, false};
}

TermValue OtherFieldValue(std::string_view field) {
  return TermValue{TermValueKind::kOtherField, std::string(field), 0, false};
}

bool AsksAboutCase(std::string_view type, const TermValue& value) {
  return type == "C" && value.kind != TermValueKind::kSpaces && value.kind != TermValueKind::kEmptyTest;
}

std::string BuildTerm(std::string_view field_name, std::string_view type, std::string_view op, const TermValue& value,
                      bool ignore_case) {
  // These values are already complete conditions, so the operator, the field name and the case
  // choice are not used.
  if (value.kind == TermValueKind::kEmptyTest || value.kind == TermValueKind::kLogical || type == "L") {
    return "(" + value.text + ")";
  }
  const std::string field = ignore_case ? Upper(field_name) : std::string(field_name);
  const std::string other = ignore_case ? Upper(value.text) : value.text;
  if (op == "$" || op == "!") {
    // Only TextValue sets this flag, so another field's name always takes the plain "$" form.
    if (value.has_semicolon) return "SFQ_CNTAIN(" + field + "," + other + ")";
    return "(" + other + "$" + field + ")";
  }
  if (op == "*") return "(_WILDCARD(" + other + "," + field + "))";
  if (op == "S") {
    if (value.kind == TermValueKind::kOtherField) {
      // The other field's content, not its name, sets the length.
      const std::string trimmed = "trim(" + value.text + ")";
      const std::string compared = ignore_case ? Upper(trimmed) : trimmed;
      return "(left(" + field + ",len(" + trimmed + "))=" + compared + ")";
    }
    // For NAME and "Smith" this gives (left(NAME,5)="Smith"), or with case ignored
    // (left(UPPER(NAME),5)=UPPER("Smith")).
    return "(left(" + field + "," + std::to_string(value.length) + ")=" + other + ")";
  }
  return "(" + field + std::string(op) + other + ")";
}

bool AppendTerm(std::string* query, std::string_view connective, std::string_view op, std::string_view term) {
  std::string longer = *query + std::string(connective) + (op == "!" ? "!" : "") + std::string(term);
  // Checked on a copy, so a refused term leaves the query intact; exactly 220 characters still
  // pass.
  if (longer.size() > kMaxQueryLength) return false;
  *query = std::move(longer);
  return true;
}

}  // namespace hal
