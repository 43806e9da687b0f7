/*
 * Decides whether the current record of a work area meets one condition. Each factory fills only
 * the members its kind uses, and Matches branches on that kind: the deletion mark, a memo test, or
 * a field comparison. FieldMatches then chooses the comparison by the types of both values, and
 * numbers, dates and most character operators end in a three-way result that Ordered turns into
 * yes or no. A missing field or a pair of different types gives no match, even for "not equal".
 */
#include "find/search_condition.h"

#include <utility>

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/lang/operators.h"
#include "runtime/storage/work_area.h"

namespace hal {

namespace {

// The memo width MLCOUNT() counts lines at by default.
constexpr int kMemoWidth = 79;
// How many leading characters "starts with" looks at.
constexpr size_t kStartsWithSpan = 5;

// Applies an ordering operator to a three-way comparison.
bool Ordered(int compare, SearchOperator op) {
  switch (op) {
    case SearchOperator::kEqual: return compare == 0;
    case SearchOperator::kGreater: return compare > 0;
    case SearchOperator::kLess: return compare < 0;
    case SearchOperator::kGreaterEqual: return compare >= 0;
    case SearchOperator::kLessEqual: return compare <= 0;
    case SearchOperator::kNotEqual: return compare != 0;
    // kContains and kStartsWith are no orderings; for numbers and dates they end here and never
    // match.
    default: return false;
  }
}

template <typename T>
int ThreeWay(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

bool CharacterMatches(std::string_view field, SearchOperator op, std::string_view value) {
  const std::string upper = Cp437Upper(field);
  switch (op) {
    // The value is searched with its blanks. An empty value is found at position 0 and so matches
    // every field.
    case SearchOperator::kContains: return upper.find(value) != std::string::npos;
    case SearchOperator::kStartsWith: {
      // "Smithson" is cut to "SMITH", which the value "SMI" matches. "AB   CD" is cut to "AB   "
      // and trimmed to "AB", so the value "ABC" does not match: the field part is the shorter and
      // counts as less.
      const std::string_view start = TrimTrailingBlanks(std::string_view(upper).substr(0, kStartsWithSpan));
      return CompareText(start, value, /*exact=*/false) == 0;
    }
    default: return Ordered(CompareText(upper, value, /*exact=*/false), op);
  }
}

SearchCondition SearchCondition::FieldMatch(int field, SearchOperator op, Value value) {
  SearchCondition c(Kind::kField, field);
  c.op_ = op;
  c.value_ = std::move(value);
  return c;
}

SearchCondition SearchCondition::DeletedRecord() { return SearchCondition(Kind::kDeleted, -1); }

SearchCondition SearchCondition::MemoMatch(int field, MemoTest test, std::string text) {
  SearchCondition c(Kind::kMemo, field);
  c.memo_test_ = test;
  c.text_ = std::move(text);
  return c;
}

bool SearchCondition::Matches(const WorkArea& area) const {
  // Must come before the range test, because a deletion condition carries field number -1 and
  // would be rejected there.
  if (kind_ == Kind::kDeleted) return area.cursor().deleted();
  // A condition may be applied to a table with fewer fields than the one it was made for; the test
  // keeps ReadField within the record.
  if (field_ < 0 || field_ >= area.record().FieldCount()) return false;
  Value field;
  area.record().ReadField(field_, &field);
  if (kind_ == Kind::kField) return FieldMatches(field);
  if (!field.is_text()) return false;
  switch (memo_test_) {
    case MemoTest::kContains: return field.text().find(text_) != std::string::npos;
    case MemoTest::kEmpty: return CountMemoLines(field.text(), kMemoWidth) == 0;
    case MemoTest::kNotEmpty: return CountMemoLines(field.text(), kMemoWidth) > 0;
  }
  return false;
}

bool SearchCondition::FieldMatches(const Value& field) const {
  if (field.type() == Type::kCharacter && value_.type() == Type::kCharacter) {
    return CharacterMatches(field.text(), op_, value_.text());
  }
  if (field.is_number() && value_.is_number()) return Ordered(ThreeWay(field.number(), value_.number()), op_);
  if (field.is_date() && value_.is_date()) return Ordered(ThreeWay(field.day(), value_.day()), op_);
  // The operator is not consulted here: true matches true and false matches false whatever op_
  // holds.
  if (field.is_logical() && value_.is_logical()) return field.logical() == value_.logical();
  return false;
}

}  // namespace hal
