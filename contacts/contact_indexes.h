// The index files of the contact data: which table each belongs to, the
// key it is built on, and what the screen shows while it is built.
#ifndef HALDOR_CONTACTS_CONTACT_INDEXES_H_
#define HALDOR_CONTACTS_CONTACT_INDEXES_H_

#include <vector>

#include "runtime/storage/index_set.h"

namespace hal {

// One index file of the contact data: its table's work area, the key text
// stored in it (exactly so: the key seek recognises the order by it) and
// the progress line shown while it is built.
struct ContactIndex {
  int area;
  const char* file;
  const char* key;
  const char* progress;  // 20 characters, so each line covers the one before
  bool announce;         // the index notice of start-up goes up first
};

inline constexpr ContactIndex kContactIndexes[] = {
    {1, "LNAME.NTX", "upper(last)+upper(first)+upper(mi)", "Creating LNAME.NTX  ", true},
    {1, "COMPANY.NTX", "upper(company)+upper(last)+upper(first)", "Creating COMPANY.NTX", false},
    {1, "ACCT.NTX", "upper(acct)", "Creating ACCT.NTX   ", false},
    {2, "ST.NTX", "upper(state)", "Creating ST.NTX     ", false},
};

// The index requests (file and key) of kContactIndexes for the table of
// work area `area` (1 contacts, 2 states), in the table's order.
std::vector<IndexSet::IndexRequest> ContactIndexRequests(int area);

}  // namespace hal

#endif  // HALDOR_CONTACTS_CONTACT_INDEXES_H_
