// Contacts for the exchange tests: a record with every field filled (and
// the hard cases: accented letters, a comma and quotes in the company, a
// memo of several lines), added to and read back from the current
// directory's NAME.DBF.
#ifndef HALDOR_TESTS_SUPPORT_EXCHANGE_CONTACTS_H_
#define HALDOR_TESTS_SUPPORT_EXCHANGE_CONTACTS_H_

#include <string>
#include <vector>

#include "runtime/storage/work_area.h"

namespace hal {
class Runtime;
}

namespace hal::testing {

// The 28 fields of one contact given in UTF-8 (converted to CP437 here).
struct ContactFixture {
  std::vector<std::string> text;  // 26, table order
  std::string comments;           // lines separated by CR LF
  int32_t date = 0;
};

// Every field filled, with the hard cases.
ContactFixture FullContact();

// The fixture as the fields of a record.
std::vector<FieldValue> FixtureRecord(const ContactFixture& contact);

// Prepares the current directory as a data directory (empty NAME.DBF).
void PrepareCurrentDirectory();

// Appends the records to the current directory's NAME.DBF with its indexes.
void AddContacts(Runtime& rt, const std::vector<ContactFixture>& contacts);

// Every record of the current directory's NAME.DBF in record order: its
// 26 character fields as stored (CP437, padded), the memo text, and DATE
// as YYYYMMDD.
std::vector<std::vector<std::string>> ReadContacts(Runtime& rt);

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_EXCHANGE_CONTACTS_H_
