// The query builder's model: the operators offered for each field type and
// the texts a term and a query are built from. Pure functions of the user's
// choices, with no screen; the builder's dialogs (query_builder.h) collect
// the choices.
//
// A term compares one field (or expression) of the list with a value: a
// literal (query_literal.h), another field of the same record, or a test
// for empty or blank content. Values are always literals or names the
// builder chose itself, so what a user typed never becomes expression
// syntax.
#ifndef HALDOR_FIND_QUERY_TERMS_H_
#define HALDOR_FIND_QUERY_TERMS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

// The longest query text the builder makes or accepts (QUERY_EXP).
inline constexpr size_t kMaxQueryLength = 220;

// One operator of the pick list: its text (OP_DESC) and its code (OPERATE).
struct QueryOperator {
  std::string_view shown;
  std::string_view code;
};

// clang-format off
inline constexpr std::array<QueryOperator, 3> kMemoOperators = {{
    {"$   (Contains)", "$"}, {"E   (Is Empty)", "E"}, {"N   (Is Not Empty)", "N"}}};
inline constexpr std::array<QueryOperator, 2> kLogicalOperators = {{
    {"T   True/Yes", "="}, {"F   False/No", "#"}}};
// Character fields are offered all ten; numeric and date fields the first six.
inline constexpr std::array<QueryOperator, 10> kCharacterOperators = {{
    {"=   (Equal To)", "="},
    {"<>  (Not Equal To)", "<>"},
    {"<   (Less Than)", "<"},
    {">   (Greater Than)", ">"},
    {"<=  (Less Than or Equal To)", "<="},
    {">=  (Greater Than or Equal To)", ">="},
    {"$   (Contains)", "$"},
    {"!   (Does Not Contain)", "!"},
    {"*   (Wildcard Match)", "*"},
    {"S   (Starts With)", "S"},
}};
// clang-format on
inline constexpr size_t kComparisonOperatorCount = 6;

// The operators offered for a field of type `type` ("C", "N", "D", "L",
// "M"); none for any other type.
std::span<const QueryOperator> OperatorsForType(std::string_view type);

// What the value of a term is.
enum class TermValueKind {
  kLiteral,     // a text, number or date literal
  kEmptyTest,   // EMPTY(field) or !EMPTY(field): the term is the test itself
  kSpaces,      // SPACE(n): a test for n blanks
  kOtherField,  // the name of another field of the record
  kLogical,     // the field itself, or "!" + field
};

struct TermValue {
  TermValueKind kind = TermValueKind::kLiteral;
  std::string text;            // as it goes into the term
  size_t length = 0;           // a text literal's own length, or the number of blanks
  bool has_semicolon = false;  // a text that lists several pieces for Contains
};

// A character or memo value typed or picked: the text without its trailing
// blanks, as a literal.
TermValue TextValue(std::string_view typed);
// A numeric value: the number as text without blanks.
TermValue NumberValue(const Value& number);
// A date value (a day number, 0 for the blank date): CTOD("MM/DD/YYYY").
TermValue DateValue(int32_t day);
// EMPTY(field), negated for "!EMPTY(field)".
TermValue EmptyTest(std::string_view field, bool negated);
// SPACE(n), the number in two characters.
TermValue SpacesValue(int count);
// The field itself, negated for "!" + field (logical fields, False/No).
TermValue LogicalValue(std::string_view field, bool negated);
// Another field of the same record.
TermValue OtherFieldValue(std::string_view field);

// Whether the builder asks about case for such a term: character fields,
// but not SPACE( tests or EMPTY tests.
bool AsksAboutCase(std::string_view type, const TermValue& value);

// The term for `field` (of type `type`) with operator code `op` and
// `value`; with `ignore_case` the field and the value are wrapped in
// UPPER( ... ). Does Not Contain ("!") gives the Contains term: its
// negation goes into the connective (AppendTerm).
std::string BuildTerm(std::string_view field, std::string_view type, std::string_view op, const TermValue& value,
                      bool ignore_case);

// The connectives of the menu after each term (AND_OR): DONE ends, the
// others continue with another term.
inline constexpr std::array<std::string_view, 4> kConnectives = {".AND.", ".OR.", ".AND.!", ".OR.!"};

// `query` + `connective` (+ "!" for Does Not Contain) + `term`. Returns
// false, with `query` unchanged, when the result would be longer than
// kMaxQueryLength.
bool AppendTerm(std::string* query, std::string_view connective, std::string_view op, std::string_view term);

}  // namespace hal

#endif  // HALDOR_FIND_QUERY_TERMS_H_
