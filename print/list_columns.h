// The list builder's model: the fields a list may show (FNAMES, FDESC,
// FTYPES, FLENS), the columns picked (TNAMES, TDESC, TLENS, TTYPES) with
// the texts derived from them (FIELD_LIST, DESC_LIST, CHAR_COUNT), and the
// lines of the report with their column-fitting rule.
#ifndef HALDOR_PRINT_LIST_COLUMNS_H_
#define HALDOR_PRINT_LIST_COLUMNS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;
class WorkArea;

struct ListField {
  std::string name;
  std::string caption;
  std::string type;  // "C", "N", "D", "L", "M"; "U" for a name that is no field
  int width = 0;
};

// The fields offered: the caller's names and descriptions (arrays; the
// descriptions default to the names), typed and measured as FILLARR does;
// without a names array, the open table's structure with the names as
// descriptions.
std::vector<ListField> ListFieldsFor(Runtime& rt, const Value& names, const Value& descriptions, const WorkArea& area);

class ListSelection {
 public:
  ListSelection() = default;

  const std::vector<ListField>& columns() const { return columns_; }
  bool empty() const { return columns_.empty(); }
  void Clear() { columns_.clear(); }

  // Adds `field` as the last column, its width the larger of the field's
  // and the caption's; or, when a column of that name is selected already,
  // removes it (the later columns move up). Returns true when it added.
  bool Toggle(const ListField& field);

  // FIELD_LIST, DESC_LIST and CHAR_COUNT are derived from the columns
  // whenever asked (what SFLI_RELST rebuilds).
  // FIELD_LIST: the names, each followed by a comma.
  std::string FieldList() const;
  // DESC_LIST: the captions, each followed by a comma.
  std::string DescList() const;
  // CHAR_COUNT: the sum of width + 1 over the columns.
  size_t CharCount() const;

  // SFLI_REBLD: the selection from a stored FIELD_LIST: trimmed, its last
  // character (the final comma) dropped, then each comma-separated name up
  // to the first empty one looked up among `fields`. False for an empty
  // list, or at the first name that is not among them (the columns found
  // before it stay selected).
  bool Rebuild(std::string_view list, const std::vector<ListField>& fields);

 private:
  std::vector<ListField> columns_;
};

// A cell of a column `width` wide: numbers right-aligned (their text
// without leading blanks), everything else padded or cut to the width.
std::string ListCell(const Value& value, int width);

// One line of the report: `cells[i]` for column i, a column written
// (followed by `spacing` blanks) only while the characters written so far
// plus its width stay within `line_length`; a column that does not fit is
// skipped and the later ones still tried.
std::string FitColumns(const std::vector<std::string>& cells, const std::vector<ListField>& columns, int spacing,
                       int line_length);

// The heading's first line: `date` (e.g. "March 5, 1991"), blanks, "Page #"
// and the page number in three columns, `line_length` long in all (no
// blanks when the date is too long for that).
std::string ListHeadingLine(std::string_view date, int page, int line_length);

// The date text of the heading: month name, day, ", ", four-digit year.
std::string ListDateText(int32_t day);

}  // namespace hal

#endif  // HALDOR_PRINT_LIST_COLUMNS_H_
