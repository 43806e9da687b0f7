// SMALLS: the scrolling lookup list. One line per record of the current (or
// a named) table, in its controlling order, in a pop-up frame on rows 6 to
// 17 at most; Up, Down, PgUp, PgDn, Home and End move the highlight, a
// letter or digit opens the search line and jumps to the first key that
// begins with what was typed, Enter or Esc leave. The record pointer is
// always on the highlighted record, and stays there on return.
//
// The list reads only the records it shows: opening it reads at most eleven
// records past the range's first, and every move reads the records it
// brings into view, whatever the table's size.
#ifndef HALDOR_FIND_LOOKUP_LIST_DIALOG_H_
#define HALDOR_FIND_LOOKUP_LIST_DIALOG_H_

#include <optional>
#include <span>
#include <string>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;

struct LookupListOptions {
  // The character expression that makes each record's line, e.g. an index
  // key expression.
  std::string expression;
  // Written on the top border.
  std::string title;
  // A work area number or alias to select for the list (the selection comes
  // back afterwards), or "%table%index": open that table, and that index
  // when one is named, in a free work area for the list and close it again.
  // Absent: the current work area.
  std::optional<Value> area;
  // An expression text evaluated on the chosen record when the user leaves
  // with Enter; its value is queued as keystrokes. "": nothing is queued.
  std::string keys;
  // The range: a character key (first: the first record whose key is not
  // below it; last: the last record whose key begins with it or, when none
  // does, the last whose key is below it), or a record number. A key needs
  // a character controlling index and is ignored without one. Absent: the
  // table's first and last record.
  std::optional<Value> first;
  std::optional<Value> last;
};

// Runs the list. Returns "" (its value for expression texts), with the
// record pointer on the highlighted record, the cursor shown, SOFTSEEK off,
// and the work area selection, the colour setting and EXACT as they were.
// Returns at once when the area to list has no table open or the named
// table cannot be opened for use. Throws RuntimeFault for an expression
// text that does not compile or evaluate, an unknown alias, or a table that
// fails to open for any other reason than another user's hold.
std::string RunLookupList(Runtime& rt, const LookupListOptions& options);

// SMALLS(expression [, title [, area [, keys [, first [, last]]]]]) as a
// call passes it: arguments that are missing or NIL take their defaults; an
// expression that is not a text returns "" at once.
std::string RunLookupList(Runtime& rt, std::span<const Value> args);

}  // namespace hal

#endif  // HALDOR_FIND_LOOKUP_LIST_DIALOG_H_
