// A contact between a record of NAME.DBF (CP437, fixed widths, the memo
// with CR LF) and a ContactCard (UTF-8, trimmed). Nothing is changed
// silently on the way in: characters CP437 lacks and text longer than its
// field are counted, and the whole text of a field that had to be cut is
// kept in the memo.
#ifndef HALDOR_EXCHANGE_CONTACT_RECORD_H_
#define HALDOR_EXCHANGE_CONTACT_RECORD_H_

#include <cstdint>
#include <vector>

#include "exchange/contact_card.h"
#include "exchange/table_text.h"
#include "runtime/storage/work_area.h"

namespace hal {

// The contact of the current record of `area` (NAME.DBF).
ContactCard ContactFromRecord(const WorkArea& area);

// The fields of a new or replaced record for `contact`: the 26 character
// fields (account number, codes, middle initial, states and zips in
// capitals as the entry form makes them), COMMENTS (the comments, then the
// extras and the whole text of any field that was cut, one line each) and
// DATE (the contact's, else `today`). Adds what was lost to `losses`.
std::vector<FieldValue> RecordForContact(const ContactCard& contact, int32_t today, TableTextLosses* losses);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CONTACT_RECORD_H_
