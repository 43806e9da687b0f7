// _S_SAVE: the edit buffer written into the contact table. The values are
// gathered first, converted where the field asks for proper case and with
// DATE stamped, and then go to the table in one write: an add appends the
// whole record at once, an update rewrites all its fields at once, so a
// crash never leaves a half-written contact.
#ifndef HALDOR_CONTACTS_CONTACT_SAVE_H_
#define HALDOR_CONTACTS_CONTACT_SAVE_H_

#include <cstdint>
#include <vector>

#include "runtime/storage/work_area.h"

namespace hal {

class Runtime;

// The fields a save writes, in table order: the 26 character fields from
// the edit buffer (TITLE, COMPANY, DEPT, the addresses and cities through
// PROPER, the others as typed), then DATE = `today` (a day number).
// COMMENTS is not among them. A variable that is missing or not a text
// writes a blank field.
std::vector<FieldValue> EditBufferRecord(Runtime& rt, int32_t today);

enum class SaveTarget {
  kNewRecord,      // appended; the area goes to it
  kCurrentRecord,  // written over the current record
};

// _S_SAVE over `area` with today's date from the run time's clock. Returns
// false with nothing written when the table refused (another user's append
// held it, or there is no current record to update).
bool SaveEditBuffer(Runtime& rt, WorkArea& area, SaveTarget target);

}  // namespace hal

#endif  // HALDOR_CONTACTS_CONTACT_SAVE_H_
