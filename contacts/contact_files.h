// The files a data directory must hold before the program or a command
// works on it: the contact table, its memo file and the state table.
#ifndef HALDOR_CONTACTS_CONTACT_FILES_H_
#define HALDOR_CONTACTS_CONTACT_FILES_H_

#include <string>
#include <vector>

namespace hal {

// The data files the program needs and never creates.
inline constexpr const char* kDataFiles[] = {"NAME.DBF", "NAME.DBT", "STATE.DBF"};

// The data files missing from `dir`, found without regard to letter case;
// empty when all are there.
std::vector<std::string> MissingDataFiles(const std::string& dir = ".");

}  // namespace hal

#endif  // HALDOR_CONTACTS_CONTACT_FILES_H_
