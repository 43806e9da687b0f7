/*
 * Builds the parallel field lists for a search, either from a caller's arrays or from the
 * structure of an open table. Each pass adds one entry to every list it fills, so one index means
 * the same field throughout. Only the array route fills the descriptions.
 */
#include "find/search_fields.h"

#include <algorithm>

#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/work_area.h"

namespace hal {

namespace {

// Answering 0 for a non-array also keeps the loop in SearchFieldsFromArrays from touching it as
// one.
size_t Length(const Value& array) { return array.is_array() ? array.array().size() : 0; }

std::string TextAt(const Value& array, size_t i) {
  // `i` counts from 1 and must not exceed the array's size.
  const Value& v = array.array().at(i);
  return v.is_text() ? v.text() : std::string();
}

}  // namespace

SearchFields SearchFieldsFromArrays(const Value& names, const Value& types, const Value& widths,
                                    const Value& descriptions) {
  SearchFields out;
  // Arrays of 5, 5, 4 and 5 elements give four fields; the surplus is ignored.
  const size_t n = std::min({Length(names), Length(types), Length(widths), Length(descriptions)});
  for (size_t i = 1; i <= n; ++i) {
    out.names.push_back(TextAt(names, i));
    out.types.push_back(TextAt(types, i));
    const Value& width = widths.array().at(i);
    out.widths.push_back(width.is_number() ? static_cast<int>(width.number()) : 0);
    out.descriptions.push_back(TextAt(descriptions, i));
  }
  return out;
}

SearchFields SearchFieldsFromTable(const WorkArea& area) {
  SearchFields out;
  for (const DbfField& field : area.record().fields()) {
    out.names.push_back(field.name);
    // The one-character type becomes a string, the same form the array route delivers.
    out.types.push_back(std::string(1, field.type));
    out.widths.push_back(field.width);
  }
  return out;
}

}  // namespace hal
