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

// Opens the contact table of the current directory in area 1 and makes
// area 1 current. Returns "" or one line saying why it could not: the data
// files are not installed, another user holds the table for exclusive use,
// the table is damaged.
std::string OpenContactsForCommand(Runtime& rt, ContactOrder order);

// A run-time fault of the engine as one line for the command's report.
std::string DescribeFault(const std::exception& fault);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_COMMAND_CONTACTS_H_
