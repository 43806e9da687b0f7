// The fields the query builder offers (SF_FLDS, SF_FDES, SF_TYPES): the
// pseudo-field "< Deleted? >" first, then the caller's fields or, without
// them, the table's own.
#ifndef HALDOR_FIND_QUERY_FIELDS_H_
#define HALDOR_FIND_QUERY_FIELDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "runtime/lang/value.h"

namespace hal {

class WorkArea;

// The pseudo-field that tests the deletion mark.
inline constexpr std::string_view kDeletedField = "DELETED()";
inline constexpr std::string_view kDeletedDescription = "< Deleted? >";

struct QueryFields {
  std::vector<std::string> names;         // field names or expressions
  std::vector<std::string> descriptions;  // what the user is shown
  std::vector<std::string> types;         // "C", "N", "D", "L", "M"

  size_t size() const { return names.size(); }
  // CHAR_FLDS, NUM_FLDS, DATE_FLDS, LOG_FLDS: the names of the fields of
  // `type` in list order (the pseudo-field is among the logical ones).
  std::vector<std::string> NamesOfType(std::string_view type) const;
  // MAXDES: the length of the longest description.
  size_t LongestDescription() const;
};

// The builder's list from the caller's three parallel arrays (names or
// expressions, descriptions, type letters), as long as the shortest of them
// counting only elements that hold a value; when any of the three is not an
// array, the fields of the table open in `area`, each name its own
// description. The pseudo-field comes first in both cases.
QueryFields QueryFieldsFor(const Value& names, const Value& descriptions, const Value& types, const WorkArea& area);

}  // namespace hal

#endif  // HALDOR_FIND_QUERY_FIELDS_H_
