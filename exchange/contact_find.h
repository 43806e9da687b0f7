// find TEXT: the contacts whose name, company, city or phone contains a
// text, for other programs: one line each, tab-separated.
#ifndef HALDOR_EXCHANGE_CONTACT_FIND_H_
#define HALDOR_EXCHANGE_CONTACT_FIND_H_

#include <string>

namespace hal {

class OutputTarget;
class Runtime;

struct ContactFindResult {
  uint64_t found = 0;
  std::string error;
};

// Writes to `out`, in last-name order (record order when LNAME.NTX is
// missing), a line "name<TAB>company<TAB>business phone<TAB>home phone"
// (UTF-8; the name as first, middle initial and last; the business
// extension after its phone) for each contact not marked for deletion
// whose first, last or whole name, company, business or home city, or
// business or home phone contains `text`, without regard to letter case.
// A text of digits and phone punctuation also matches a phone by its
// digits alone ("6175550100" finds "(617) 555-0100").
ContactFindResult FindContacts(Runtime& rt, const std::string& text, OutputTarget& out);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CONTACT_FIND_H_
