// The record screen: the framed form that shows one contact at a time.
//
//   DrawRecordScreenFrame     the frame, the labels and the date, drawn once;
//   ShowCounterAndLoadBuffer  the record counter, a clean message row, and
//                             the edit buffer loaded from the current record;
//   ShowEditBufferValues      the values of the edit buffer, the memo
//                             indicator and the deletion banner;
//   ShowDeletionBanner        the deletion banner alone.
//
// The values shown are those of the edit buffer (MACCT ... MHFAX), never the
// fields themselves; the counter is MNUMREC. Layout and colours are in
// record_screen_layout.h.
#ifndef HALDOR_APP_RECORD_SCREEN_H_
#define HALDOR_APP_RECORD_SCREEN_H_

#include <string>

namespace hal {

class ContactCursor;
class Runtime;

// X_SAY1: today's date at row 0, column 71 in "gr+/n"; the double-line box
// over rows 1-19 titled "HALDOR'S NAME & ADDRESS SYSTEM", its labels and
// its three separator lines in "w/b". Leaves "gr+/b,n/bg" current.
void DrawRecordScreenFrame(Runtime& rt);

// X_SAY2: "Number of Records: " and MNUMREC at row 0, column 1 in "gr+/n",
// MNUMREC first raised to the table's record count when records that other
// users added make that larger;
// row 24 cleared from column 0 to 78 in the default colour; "gr+/b,n/bg"
// made current; the 26 character fields of the current record copied into
// the edit buffer (blanks at end of file).
void ShowCounterAndLoadBuffer(Runtime& rt, const ContactCursor& contacts);

// X_SAY3: the deletion banner (ShowDeletionBanner), then the 26 values of
// the edit buffer and, at row 18, column 20, "Memo Attached" when the
// record's memo has at least one line, else 13 blanks. A memo that cannot
// be read whole shows "Memo Damaged!" there instead, and - unless the
// deletion banner is up - the banner row names the record and the damage
// and says to run haldor repair. Leaves "gr+/b,n/bg" current.
void ShowEditBufferValues(Runtime& rt, const ContactCursor& contacts);

// CHKDLT: for a marked record "*** Record Flagged for Deletion ***" centred
// on row 20 in "R+/N"; otherwise row 20 cleared from column 1 to 78 in the
// default colour. Leaves "gr+/b,n/bg" current.
void ShowDeletionBanner(Runtime& rt, bool deleted);

// The single-line command box over rows 21-23 in the current colour, its
// inside left as it is.
void DrawCommandBox(Runtime& rt);

// The counter text of row 0: "Number of Records: " and the count right-
// aligned in six columns. A count of a million or more takes as many
// columns as it has digits rather than showing a wrong number.
std::string RecordCounterText(double count);

// Copies the 26 character fields of the current record into the edit
// buffer variables.
void LoadEditBuffer(Runtime& rt, const ContactCursor& contacts);

// Whether the current record's memo has at least one line at the default
// memo width (79), blank lines included.
bool MemoAttached(const ContactCursor& contacts);

}  // namespace hal

#endif  // HALDOR_APP_RECORD_SCREEN_H_
