// NAME.DBF opened for a command of the command line: in work area 1 for
// shared use, as the interactive program opens it, so a command works
// while a user has the program open on the same directory.
#ifndef HALDOR_EXCHANGE_COMMAND_CONTACTS_H_
#define HALDOR_EXCHANGE_COMMAND_CONTACTS_H_

#include <string>

namespace hal {

class Runtime;

enum class ContactOrder {
  kRecordOrder,  // no index opened
  kIndexed,      // LNAME, COMPANY and ACCT open (missing ones built first), last-name order
};

enum class ContactWrites {
  kSyncedEach,  // every write durable when it returns, as the record screen's
  // One batch: writes reach the files (and other users) at once, but are
  // forced to disk only when the table closes. A killed process loses
  // nothing; a power failure may lose the contacts of the batch (an import
  // run again adds them, skipping the ones that survived), and an index
  // left behind the table is rebuilt when it is next opened.
  kSyncedAtClose,
};

// Opens the contact table of the current directory in area 1 and makes
// area 1 current. Returns "" or one line saying why it could not: the data
// files are not installed, another user holds the table for exclusive use,
// the table is damaged.
std::string OpenContactsForCommand(Runtime& rt, ContactOrder order, ContactWrites writes = ContactWrites::kSyncedEach);

// A run-time fault of the engine as one line for the command's report.
std::string DescribeFault(const std::exception& fault);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_COMMAND_CONTACTS_H_
