/*
 * Picks the memo fields out of a search's parallel lists of types and names.
 */
#include "find/memo_field_names.h"

#include <algorithm>

namespace hal {

int CollectMemoFieldNames(std::vector<std::string>& memo_names, const SearchFields& fields, int field_count) {
  // A negative count becomes 0 before the cast to unsigned.
  const size_t walk = std::min(fields.size(), static_cast<size_t>(std::max(field_count, 0)));
  int found = 0;
  for (size_t i = 0; i < walk; ++i) {
    if (fields.types[i] == "M") {
      memo_names.push_back(fields.names[i]);
      ++found;
    }
  }
  return found;
}

}  // namespace hal
