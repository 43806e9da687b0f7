// Contacts as comma-separated values: a header line naming the 28 fields
// of NAME.DBF, then one line per contact (COMMENTS with its line breaks in
// a quoted field, DATE as YYYY-MM-DD). A file read back may name its
// columns by field name or by label ("Last Name") in any case and order;
// the values of columns that name no field are kept in the memo.
#ifndef HALDOR_EXCHANGE_CONTACT_CSV_H_
#define HALDOR_EXCHANGE_CONTACT_CSV_H_

#include <string>
#include <vector>

#include "exchange/contact_card.h"
#include "exchange/csv_reader.h"

namespace hal {

// Appends the header line.
void AppendContactCsvHeader(std::string* out);

// Appends one contact's line.
void AppendContactCsv(const ContactCard& contact, std::string* out);

struct ContactCsvResult {
  std::vector<ContactCard> contacts;
  std::string error;  // "line N: ..." as the readers report
};

// The contacts of CSV records whose first record is the header. The
// records read before an error are kept (for --partial).
ContactCsvResult ContactsFromCsv(const std::vector<CsvRecord>& records);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CONTACT_CSV_H_
