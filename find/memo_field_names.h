// SR_MFIG: the names of the memo fields among a search's fields.
#ifndef HALDOR_FIND_MEMO_FIELD_NAMES_H_
#define HALDOR_FIND_MEMO_FIELD_NAMES_H_

#include <string>
#include <vector>

#include "find/search_fields.h"

namespace hal {

// Walks fields 1 to `field_count` (the table's field count) and appends the
// name of each whose type is "M" to `memo_names`, in field order; returns
// how many it appended. Fields beyond the lists are not there to look at,
// so the walk stops at the shorter of the two.
int CollectMemoFieldNames(std::vector<std::string>& memo_names, const SearchFields& fields, int field_count);

}  // namespace hal

#endif  // HALDOR_FIND_MEMO_FIELD_NAMES_H_
