/*
 * Builds the list of fields on offer, keeps the picked columns in order and formats the report's
 * text from them. A field becomes a column only through Toggle, also when Rebuild reads a stored
 * list, and there gets its final width. ListCell pads or cuts to that width before FitColumns
 * joins the cells, which keeps headings and rows aligned.
 */
#include "print/list_columns.h"

#include <algorithm>
#include <cstdio>

#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/delimited_field.h"
#include "runtime/lang/array_measures.h"
#include "runtime/lang/field_array_types.h"
#include "runtime/lang/value_text.h"
#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/work_area.h"

namespace hal {

namespace {

// Counts from 1; past the end it gives an empty text, so descriptions may be fewer than names.
std::string TextAt(const Value& array, size_t i) {
  if (!array.is_array() || i > array.array().size()) return std::string();
  return TextOrEmpty(array.array().at(i));
}

}  // namespace

std::vector<ListField> ListFieldsFor(Runtime& rt, const Value& names, const Value& descriptions, const WorkArea& area) {
  std::vector<ListField> out;
  if (!names.is_array()) {
    for (const DbfField& f : area.record().fields()) out.push_back({f.name, f.name, std::string(1, f.type), f.width});
    return out;
  }
  const size_t n = std::min(FilledCount(names), names.array().size());
  Value types = Value::NewArray(n);
  Value widths = Value::NewArray(n);
  FillValueDescriptions(rt, names, types, widths);
  for (size_t i = 1; i <= n; ++i) {
    ListField field;
    field.name = TextAt(names, i);
    field.caption = descriptions.is_array() ? TextAt(descriptions, i) : field.name;
    field.type = TextAt(types, i);
    const Value& width = widths.array().at(i);
    // A width that is not a number becomes 0; Toggle then widens the column to its caption.
    field.width = width.is_number() ? static_cast<int>(width.number()) : 0;
    out.push_back(std::move(field));
  }
  return out;
}

bool ListSelection::Toggle(const ListField& field) {
  auto same = [&](const ListField& c) { return c.name == field.name; };
  auto it = std::find_if(columns_.begin(), columns_.end(), same);
  if (it != columns_.end()) {
    columns_.erase(it);
    return false;
  }
  ListField column = field;
  // A 5-wide field captioned "CUSTOMER" becomes 8 wide, so its caption is not cut. Only the copy
  // is widened.
  column.width = std::max(field.width, static_cast<int>(field.caption.size()));
  columns_.push_back(std::move(column));
  return true;
}

std::string ListSelection::FieldList() const {
  std::string list;
  for (const ListField& c : columns_) list += c.name + ",";
  return list;
}

std::string ListSelection::DescList() const {
  std::string list;
  for (const ListField& c : columns_) list += c.caption + ",";
  return list;
}

size_t ListSelection::CharCount() const {
  size_t n = 0;
  for (const ListField& c : columns_) n += static_cast<size_t>(c.width) + 1;
  return n;
}

bool ListSelection::Rebuild(std::string_view list, const std::vector<ListField>& fields) {
  columns_.clear();
  std::string_view trimmed = TrimBlanks(list);
  if (trimmed.empty()) return false;
  // "NAME,CITY," becomes "NAME,CITY"; a list without the final comma would lose its last letter.
  trimmed.remove_suffix(1);
  for (int64_t n = 1;; ++n) {
    const std::string name = DelimitedField(trimmed, ",", n);
    if (name.empty()) return true;
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](const ListField& f) { return AsciiUpper(f.name) == AsciiUpper(name); });
    if (it == fields.end()) return false;
    // Going through Toggle works the width out afresh, but a name listed twice is removed at its
    // second place.
    Toggle(*it);
  }
}

std::string ListCell(const Value& value, int width) {
  const size_t w = static_cast<size_t>(std::max(width, 0));
  std::string text = ValueToText(value);
  if (value.is_number()) {
    text = std::string(TrimLeadingBlanks(text));
    if (text.size() < w) return std::string(w - text.size(), ' ') + text;
    return text.substr(0, w);
  }
  text.resize(w, ' ');
  return text;
}

std::string FitColumns(const std::vector<std::string>& cells, const std::vector<ListField>& columns, int spacing,
                       int line_length) {
  std::string line;
  for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
    // With length 78, spacing 1 and widths 30, 50 and 10, the second column would reach 31 + 50 =
    // 81 and is left out, while the third ends at 41. Spacing after the last column is not
    // counted.
    if (static_cast<int>(line.size()) + columns[i].width > line_length) continue;
    line += cells[i];
    line += std::string(static_cast<size_t>(std::max(spacing, 0)), ' ');
  }
  return line;
}

std::string ListHeadingLine(std::string_view date, int page, int line_length) {
  // 9 is "Page #" plus three digits: "March 5, 1991" has 13 characters, so a line of 78 gets 56
  // blanks.
  const int blanks = line_length - static_cast<int>(date.size()) - 9;
  char number[16];
  std::snprintf(number, sizeof number, "%3d", page);
  return std::string(date) + std::string(static_cast<size_t>(std::max(blanks, 0)), ' ') + "Page #" + number;
}

std::string ListDateText(int32_t day) {
  const CivilDate date = FromDayNumber(day);
  return std::string(MonthName(date.month)) + " " + std::to_string(date.day) + ", " + std::to_string(date.year);
}

}  // namespace hal
