// import contacts: the contacts of a vCard or CSV file added to NAME.DBF.
//
// The whole file is read and checked first: a malformed file writes
// nothing (unless `partial`, when the contacts before the fault are
// imported). Then each contact is added in one engine write, under the
// same shared use and locks as the interactive program, with the indexes
// kept current. A contact already present - the same account number, or
// without one the same name and company - is skipped and counted, or with
// `update` written over the one present.
#ifndef HALDOR_EXCHANGE_CONTACT_IMPORT_H_
#define HALDOR_EXCHANGE_CONTACT_IMPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace hal {

class ProgressLine;
class Runtime;

struct ContactImportOptions {
  bool update = false;   // replace a contact already present
  bool partial = false;  // import what comes before a fault in the file
};

struct ContactImportReport {
  uint64_t read = 0;  // contacts in the file (up to a fault)
  uint64_t added = 0;
  uint64_t updated = 0;
  uint64_t duplicates = 0;  // already present, skipped
  uint64_t locked = 0;      // present but locked by another user, skipped
  uint64_t empty = 0;       // no name, company or account number, skipped
  int fields_with_lost_characters = 0;
  int fields_cut = 0;
  // The fault in the file ("line 7: ..."), or why the table could not be
  // written; "" when all went well.
  std::string error;
};

// Which format a file's text is in, told apart by its content: "vcard"
// when its first line that is not blank is BEGIN:VCARD, else "csv".
const char* DetectContactFormat(std::string_view text);

// Imports the contacts of `text` (UTF-8, the file's whole content) into the
// current directory's NAME.DBF.
ContactImportReport ImportContacts(Runtime& rt, std::string_view text, const ContactImportOptions& options,
                                   ProgressLine& progress);

// The report as the command prints it, one line: "Imported 3 contacts
// (1 duplicate skipped; 2 fields lost characters CP437 lacks)."
std::string DescribeImport(const ContactImportReport& report);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CONTACT_IMPORT_H_
