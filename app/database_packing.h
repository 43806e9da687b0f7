// "Index Files": every table of the program packed and its indexes rebuilt,
// then the contact data reopened.
#ifndef HALDOR_APP_DATABASE_PACKING_H_
#define HALDOR_APP_DATABASE_PACKING_H_

#include <string>
#include <vector>

namespace hal {

class Runtime;

// A table the maintenance packs, with its indexes in the order it opens them.
struct PackedTable {
  std::string file;
  std::vector<std::string> indexes;
};

// NAME, STATE, TODO and APPT with their indexes, in the order they are
// packed; APPT in the calendar's appointment directory.
std::vector<PackedTable> ProgramTables();

inline constexpr const char* kPackingNotice = "Packing & reindexing the database. DO NOT INTERRUPT!";

// Closes all tables and, under the waiting box kPackingNotice, packs each
// table of ProgramTables() for exclusive use. A table whose file does not
// exist yet (the to-do and appointment tables before their first use) is
// passed over; one that another user has open is left as it was and named
// in a message afterwards, and so is one the disk could not take a new copy
// of or that is damaged (with the repair advice). Then reopens the contact
// data (last-name order, first record) and removes the box. Returns the
// files not packed because they were in use.
std::vector<std::string> PackAllTables(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_DATABASE_PACKING_H_
