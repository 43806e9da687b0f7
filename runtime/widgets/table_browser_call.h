// DBEDIT(t, l, b, r, columns [, user function] [, pictures] [, headings]
// [, heading separator] [, column separator]) as a program calls it: the
// arguments come as run-time values and are turned into what TableBrowser
// takes; the column texts are compiled once, before anything is shown.
#ifndef HALDOR_RUNTIME_WIDGETS_TABLE_BROWSER_CALL_H_
#define HALDOR_RUNTIME_WIDGETS_TABLE_BROWSER_CALL_H_

#include <string>
#include <vector>

#include "runtime/lang/value.h"
#include "runtime/widgets/table_browser.h"

namespace hal {

class BrowseCursor;
class Runtime;

// The texts of an array value up to its first element that is not a
// character string; a single text applies to all `count` columns; anything
// else gives none.
std::vector<std::string> BrowseTextsFromValue(const Value& value, size_t count);

// Runs the browser over `cursor` (the current work area). Pictures and
// headings are arrays by column or one text for every column; missing
// headings show the column's expression text. A separator that is not a
// text keeps the browser's default. Throws RuntimeFault when a column text
// is not an expression or a cell cannot be evaluated.
void DbEdit(Runtime& rt, BrowseCursor& cursor, int top, int left, int bottom, int right, const Value& columns,
            BrowseUserFunction user_function, const Value& pictures, const Value& headings,
            const Value& heading_separator, const Value& column_separator);

}  // namespace hal

#endif  // HALDOR_RUNTIME_WIDGETS_TABLE_BROWSER_CALL_H_
