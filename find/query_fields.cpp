/*
 * Gathers the fields a query may use into parallel lists of names, descriptions and types, which
 * must stay equal in length and order. They come from the caller's three arrays or else from the
 * table, behind a fixed logical entry.
 */
#include "find/query_fields.h"

#include <algorithm>

#include "runtime/core/ascii_text.h"
#include "runtime/lang/array_measures.h"
#include "runtime/lang/value_text.h"
#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/work_area.h"

namespace hal {

namespace {

std::string TextAt(const Value& array, size_t i) { return TextOrEmpty(array.array().at(i)); }

}  // namespace

std::vector<std::string> QueryFields::NamesOfType(std::string_view type) const {
  std::vector<std::string> out;
  for (size_t i = 0; i < size(); ++i) {
    if (types[i] == type) out.push_back(names[i]);
  }
  return out;
}

size_t QueryFields::LongestDescription() const {
  size_t longest = 0;
  for (const std::string& d : descriptions) longest = std::max(longest, d.size());
  return longest;
}

QueryFields QueryFieldsFor(const Value& names, const Value& descriptions, const Value& types, const WorkArea& area) {
  QueryFields out;
  out.names.emplace_back(kDeletedField);
  out.descriptions.emplace_back(kDeletedDescription);
  out.types.emplace_back("L");
  if (names.is_array() && descriptions.is_array() && types.is_array()) {
    // Takes the shortest of the filled counts and sizes, so no index runs past an array. Counts of
    // 8, 8 and 6 give six fields.
    const size_t n = std::min({FilledCount(names), FilledCount(descriptions), FilledCount(types), names.array().size(),
                               descriptions.array().size(), types.array().size()});
    for (size_t i = 1; i <= n; ++i) {
      out.names.push_back(TextAt(names, i));
      out.descriptions.push_back(TextAt(descriptions, i));
      // Upper case matters because NamesOfType and the builder compare type letters exactly.
      out.types.push_back(AsciiUpper(TextAt(types, i)));
    }
    return out;
  }
  for (const DbfField& field : area.record().fields()) {
    out.names.push_back(field.name);
    out.descriptions.push_back(field.name);
    out.types.emplace_back(1, field.type);
  }
  return out;
}

}  // namespace hal
