// Fixtures for tests of the work areas: a contact table in the current
// directory with its three indexes, and a check that every open index of an
// area lists every record once, in key order.
#ifndef HALDOR_TESTS_SUPPORT_WORK_AREA_FIXTURES_H_
#define HALDOR_TESTS_SUPPORT_WORK_AREA_FIXTURES_H_

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"

namespace hal::testing {

// The contact index files and their keys, in the order the program opens them.
inline constexpr const char* kNameKey = "upper(last)+upper(first)+upper(mi)";
inline constexpr const char* kCompanyKey = "upper(company)+upper(last)+upper(first)";
inline constexpr const char* kAcctKey = "upper(acct)";
inline constexpr const char* kStateKey = "upper(state)";

struct Contact {
  std::string last, first, mi, company, acct, bstate;
};

// Creates an empty NAME.DBF (with NAME.DBT) in the current directory.
void CreateContactTable();

// Appends `c` to the current record of `area` in one step; returns the
// record number.
uint32_t AddContact(WorkArea& area, const Contact& c);

// Builds LNAME, COMPANY and ACCT on the table open in `area` and opens them
// in that order.
void IndexContacts(WorkArea& area);

// "" when every open index of `area` walks (SKIP through each order, with
// no filter and SET DELETED off) over all LASTREC() records exactly once in
// ascending key order and its file passes IndexFile::Verify(); else what is
// wrong. Leaves the area in record order 1 on its first record.
std::string CheckIndexes(Runtime& rt, WorkArea& area);

// The record numbers SKIP visits from GO TOP to end of file.
std::vector<uint32_t> WalkForward(WorkArea& area);
// The record numbers SKIP -1 visits from GO BOTTOM to the beginning.
std::vector<uint32_t> WalkBackward(WorkArea& area);

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_WORK_AREA_FIXTURES_H_
