/*
 * Turns the run-time values of a DBEDIT call into texts by column, compiles them and runs a
 * TableBrowser over the cursor until it ends. The number of leading texts in `columns` sets how
 * many times a single picture or heading text is repeated.
 */
#include "runtime/widgets/table_browser_call.h"

#include "runtime/widgets/browse_columns.h"
#include "runtime/widgets/browse_cursor.h"

namespace hal {

std::vector<std::string> BrowseTextsFromValue(const Value& value, size_t count) {
  std::vector<std::string> texts;
  if (value.is_text()) {
    texts.assign(count, value.text());
  } else if (value.is_array()) {
    for (const Value& e : value.array().elements()) {
      // Stopping here rather than skipping the element keeps each text at the index of its column.
      if (!e.is_text()) break;
      texts.push_back(e.text());
    }
  }
  return texts;
}

void DbEdit(Runtime& rt, BrowseCursor& cursor, int top, int left, int bottom, int right, const Value& columns,
            BrowseUserFunction user_function, const Value& pictures, const Value& headings,
            const Value& heading_separator, const Value& column_separator) {
  // The count of 0 makes a single text yield no expressions; only an array can name columns.
  std::vector<std::string> expressions = BrowseTextsFromValue(columns, 0);
  if (!columns.is_array()) return;  // nothing to show
  const size_t count = expressions.size();
  TableBrowser browser(rt, cursor, top, left, bottom, right,
                       CompileBrowseColumns(rt, expressions, BrowseTextsFromValue(pictures, count),
                                            BrowseTextsFromValue(headings, count)));
  browser.set_user_function(std::move(user_function));
  if (heading_separator.is_text()) browser.set_heading_separator(heading_separator.text());
  if (column_separator.is_text()) browser.set_column_separator(column_separator.text());
  browser.Run();
}

}  // namespace hal
