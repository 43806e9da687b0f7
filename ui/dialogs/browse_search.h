// DBEDITSRCH: the table browser with an incremental search on the
// controlling index, and its user function HELPACT. Typed letters build a
// search text shown in a field "[ ... ]" on the message row; each letter
// seeks the text and a letter that matches nothing beeps and is dropped.
#ifndef HALDOR_UI_DIALOGS_BROWSE_SEARCH_H_
#define HALDOR_UI_DIALOGS_BROWSE_SEARCH_H_

#include <string>
#include <vector>

#include "runtime/widgets/table_browser.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The search field of one DBEDITSRCH call, read and changed by HELPACT.
struct BrowseSearch {
  bool active = false;  // the controlling key is a text: there is a field
  std::string text;     // what was typed so far, upper-cased
  int key_length = 0;   // the most characters the text takes
  int row = 0;          // the message row the field sits on
  int column = 0;       // where its "[" stands
  std::string color;    // "+W/R" on a colour display, "I" otherwise
};

// The key code DBEDITSRCH queues so that the browser consults HELPACT once
// before the first key is typed (it also replaces a LASTKEY() left from
// before the browse).
inline constexpr int kBrowseNudgeKey = 255;

// Shows the search field as "[ " + text + blanks to the key length + " ]"
// in its colour, the colour setting left as it was.
void ShowSearchField(Runtime& rt, const BrowseSearch& search);

// HELPACT(mode, column): in the modes before a key (idle, top, bottom,
// empty table) with a search field, puts the cursor after the search text
// and goes on (1). Esc and Enter end the browse (0) on the current record.
// With a search field, Backspace drops the text's last character and a key
// of code 32-122 adds its upper case (while the text is shorter than the
// key); the text is then sought in the controlling index: found, the
// browser redraws there (2); not found, a 440 Hz tone sounds, the pointer
// goes back to where it was and the character is dropped again (1). Either
// way the field is shown again. Every other key goes on (1).
int BrowseSearchKeyHandler(Runtime& rt, BrowseSearch& search, BrowseMode mode, int column);

// DBEDITSRCH(top, left, bottom, right, columns, headings, message row,
// centre column) over the current work area: when its controlling key is a
// text, shows an empty search field of the key's length on the message row
// from column centre - INT(length / 2) + 2; queues kBrowseNudgeKey and runs
// the browser with BrowseSearchKeyHandler. A browse left with Esc puts the
// pointer back on the record it started from. Each column carries its
// heading. Returns whether a record was chosen: false for Esc, an empty
// table, and a window with no room for a record row (nothing is shown then
// and no key queued).
bool BrowseWithSearch(Runtime& rt, int top, int left, int bottom, int right, std::vector<BrowseColumn> columns,
                      int message_row, int centre_column);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_BROWSE_SEARCH_H_
