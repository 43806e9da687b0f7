// Preparing a data directory for a new installation: an empty contact table
// NAME.DBF with its memo file NAME.DBT, and STATE.DBF filled with the state
// codes and names.
#ifndef HALDOR_CONTACTS_INSTALLATION_H_
#define HALDOR_CONTACTS_INSTALLATION_H_

#include <string>

namespace hal {

// Creates NAME.DBF, NAME.DBT and STATE.DBF in `dir` (which must exist).
// Refuses, creating nothing, when any of them exists already under any
// letter case; the message then names the file. Returns "" on success, else
// a message for the user.
std::string PrepareDataDirectory(const std::string& dir);

}  // namespace hal

#endif  // HALDOR_CONTACTS_INSTALLATION_H_
