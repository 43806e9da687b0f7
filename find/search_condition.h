// One search condition over the records of a work area: a field compared
// with a typed value, the deletion mark, or a test on a memo field. The
// value is kept as data and compared in C++, so whatever characters it
// holds it never becomes part of an expression text.
//
// Character comparisons follow the language's rule with exact comparison
// off: the texts are compared over the shorter length; when that part is
// equal and the field is the shorter, the field counts as less; otherwise
// they are equal. The field is upper-cased first (the typed value already
// is).
#ifndef HALDOR_FIND_SEARCH_CONDITION_H_
#define HALDOR_FIND_SEARCH_CONDITION_H_

#include <string>

#include "runtime/lang/value.h"

namespace hal {

class WorkArea;

// The operators in the order of their pick list; the number is the entry.
enum class SearchOperator {
  kEqual = 1,         // "="  (the value keeps the field's width)
  kGreater = 2,       // ">"
  kLess = 3,          // "<"
  kGreaterEqual = 4,  // ">="
  kLessEqual = 5,     // "<="
  kNotEqual = 6,      // "#"
  kContains = 7,      // "$"  the value occurs in the field (characters only)
  kStartsWith = 8,    // "S"  the first five characters, trailing blanks
                      //      removed, begin with the value (characters only)
};

enum class MemoTest {
  kContains,  // the text occurs in the memo, case respected
  kEmpty,     // the memo has no lines
  kNotEmpty,  // at least one line
};

class SearchCondition {
 public:
  // Field `field` (0-based) compared with `value` by `op`. For a logical
  // field only kEqual has a meaning: the field must be true when the value
  // is true, false otherwise.
  static SearchCondition FieldMatch(int field, SearchOperator op, Value value);
  // The record is marked deleted.
  static SearchCondition DeletedRecord();
  // A test on memo field `field` (0-based); `text` for kContains.
  static SearchCondition MemoMatch(int field, MemoTest test, std::string text);

  // Whether the current record of `area` meets the condition. A field the
  // table does not have, or whose type is not the value's, never matches.
  bool Matches(const WorkArea& area) const;

 private:
  enum class Kind { kField, kDeleted, kMemo };
  SearchCondition(Kind kind, int field) : kind_(kind), field_(field) {}

  bool FieldMatches(const Value& field) const;

  Kind kind_;
  int field_;
  SearchOperator op_ = SearchOperator::kEqual;
  MemoTest memo_test_ = MemoTest::kContains;
  Value value_;
  std::string text_;
};

// The character rules on their own: `field` (as stored) against the typed,
// upper-cased `value`.
bool CharacterMatches(std::string_view field, SearchOperator op, std::string_view value);

}  // namespace hal

#endif  // HALDOR_FIND_SEARCH_CONDITION_H_
