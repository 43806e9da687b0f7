/*
 * Turns a compact field list into a new table file. A loop takes one description at a time, from a
 * text or an array, and collects the usable ones as fields; the list is checked as a whole before
 * anything is written. Failures it detects come back as false without a message, so telling the
 * user is the caller's part.
 */
#include "ui/records/build_table.h"

#include <cstdlib>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/core/delimited_field.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/path_names.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/table_creation.h"
#include "runtime/storage/work_areas.h"

namespace hal::ui {

namespace {

int Number(const std::string& s) { return std::atoi(std::string(TrimBlanks(s)).c_str()); }

// The k-th description (from 1), "" past the end.
std::string Description(const Value& fields, int k) {
  if (fields.is_text()) return DelimitedField(fields.text(), ":", k);
  if (fields.is_array() && static_cast<size_t>(k) <= fields.array().size()) {
    const Value& v = fields.array().at(static_cast<size_t>(k));
    // An element that is not text reads as "", which ends the list instead of being skipped.
    return v.is_text() ? v.text() : "";
  }
  return "";
}

}  // namespace

bool CreateTableFromFieldList(Runtime& rt, const std::string& file, const Value& fields) {
  if (rt.work_areas().current().used()) return false;
  if (file.empty() || !FindFileAnyCase(file).empty() || !FindFileAnyCase(file + ".dbf").empty()) return false;

  std::vector<DbfField> list;
  for (int k = 1;; ++k) {
    std::string d = Description(fields, k);
    // An empty description stops the loop, whereas an unusable one is only passed over:
    // "A,C,10::B,C,5" yields field A alone.
    if (d.empty()) break;
    std::string name = AsciiUpper(TrimBlanks(DelimitedField(d, ",", 1)));
    std::string type = AsciiUpper(TrimBlanks(DelimitedField(d, ",", 2)));
    // The length test comes first, so type[0] is read only when there is exactly one letter.
    if (name.empty() || type.size() != 1 || std::string("CNDLM").find(type[0]) == std::string::npos) continue;
    list.push_back(
        NormalizedField(name, type[0], Number(DelimitedField(d, ",", 3)), Number(DelimitedField(d, ",", 4))));
  }
  if (list.empty() || !CheckFieldList(list).empty()) return false;

  const std::string path = WithDefaultExtension(file, ".dbf");
  try {
    CreateTable(path, list, &rt.clock());
  } catch (const RuntimeFault&) {
    return false;
  }
  return !FindFileAnyCase(path).empty();
}

}  // namespace hal::ui
