// The fields a search may look at: parallel lists of names, types ("C",
// "N", "D", "L", "M"), widths and, when the caller has them, descriptions.
#ifndef HALDOR_FIND_SEARCH_FIELDS_H_
#define HALDOR_FIND_SEARCH_FIELDS_H_

#include <string>
#include <vector>

#include "runtime/lang/value.h"

namespace hal {

class WorkArea;

struct SearchFields {
  std::vector<std::string> names;
  std::vector<std::string> types;
  std::vector<int> widths;
  std::vector<std::string> descriptions;  // empty: none were given

  size_t size() const { return names.size(); }
  bool has_descriptions() const { return !descriptions.empty(); }
};

// The four parallel arrays a caller passes (names, types, widths,
// descriptions, e.g. FLDSX, TYPX, LENX, DESX). The lists are as long as the
// shortest array; elements of another type read as "" or 0. A value that is
// not an array counts as an empty one.
SearchFields SearchFieldsFromArrays(const Value& names, const Value& types, const Value& widths,
                                    const Value& descriptions);

// The structure of the table open in `area`: names, types and widths, no
// descriptions. Empty when nothing is open.
SearchFields SearchFieldsFromTable(const WorkArea& area);

}  // namespace hal

#endif  // HALDOR_FIND_SEARCH_FIELDS_H_
