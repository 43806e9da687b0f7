// The record screen's Hard command: the current contact, all its fields or
// the text of its memo, printed to a printer port or to a text file.
#ifndef HALDOR_APP_HARDCOPY_H_
#define HALDOR_APP_HARDCOPY_H_

namespace hal {

class ContactCursor;
class Runtime;

// HARDIT. Asks "Hardcopy of:" (the record or its memo; only the record when
// the table has no memo field, NBRMEMOS 0) and "Send hardcopy to:" (a
// printer port, chosen with the port chooser, or a text file named in a
// 12-character "@N" entry, an existing one replaced only after the user
// agrees and never one of the program's files; refusing brings back the
// first question). An empty memo is "This memo field is empty", found
// before any output is opened. The pages are printed by one print run; the
// record pointer and the record screen are not changed.
void PrintHardcopy(Runtime& rt, const ContactCursor& contacts);

}  // namespace hal

#endif  // HALDOR_APP_HARDCOPY_H_
