// The state codes an address may carry: the fifty states, the District of
// Columbia and the territories, with their names. The installation tool
// writes them into STATE.DBF.
#ifndef HALDOR_CONTACTS_US_STATES_H_
#define HALDOR_CONTACTS_US_STATES_H_

#include <span>

namespace hal {

struct StateEntry {
  const char* code;  // two letters, upper case
  const char* name;
};

// All entries, ordered by code.
std::span<const StateEntry> UsStates();

}  // namespace hal

#endif  // HALDOR_CONTACTS_US_STATES_H_
