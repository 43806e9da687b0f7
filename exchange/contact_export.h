// export contacts: the contacts of NAME.DBF written as vCard 3.0 or CSV,
// in record order, the ones marked for deletion left out.
#ifndef HALDOR_EXCHANGE_CONTACT_EXPORT_H_
#define HALDOR_EXCHANGE_CONTACT_EXPORT_H_

#include <cstdint>
#include <string>

namespace hal {

class OutputTarget;
class ProgressLine;
class Runtime;

enum class ContactFormat { kVcard, kCsv };

struct ContactExportResult {
  uint64_t exported = 0;
  std::string error;  // "" on success
};

// Writes the contacts of the current directory's NAME.DBF to `out`: all of
// them, or those for which the condition `query` (an expression text over
// the contact fields in UTF-8, e.g. "BSTATE='MA'") is true. A query that does not
// compile or is not a condition is an error before anything is written.
// Does not finish `out`.
ContactExportResult ExportContacts(Runtime& rt, ContactFormat format, const std::string& query, OutputTarget& out,
                                   ProgressLine& progress);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CONTACT_EXPORT_H_
