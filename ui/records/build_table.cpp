#include "ui/records/build_table.h"

#include <cstdlib>
#include <vector>

#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/path_names.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_areas.h"
#include "ui/helpers/takeout.h"

namespace hal::ui {

namespace {

int Number(const std::string& s) { return std::atoi(std::string(TrimBlanks(s)).c_str()); }

// The k-th description (from 1), "" past the end.
std::string Description(const Value& fields, int k) {
  if (fields.is_text()) return Takeout(fields.text(), ":", k);
  if (fields.is_array() && static_cast<size_t>(k) <= fields.array().size()) {
    const Value& v = fields.array().at(static_cast<size_t>(k));
    return v.is_text() ? v.text() : "";
  }
  return "";
}

}  // namespace

bool BldDbf(Runtime& rt, const std::string& file, const Value& fields) {
  if (rt.work_areas().current().used()) return false;
  if (file.empty() || !FindFileAnyCase(file).empty() || !FindFileAnyCase(file + ".dbf").empty()) return false;

  std::vector<DbfField> list;
  for (int k = 1;; ++k) {
    std::string d = Description(fields, k);
    if (d.empty()) break;
    std::string name = AsciiUpper(TrimBlanks(Takeout(d, ",", 1)));
    std::string type = AsciiUpper(TrimBlanks(Takeout(d, ",", 2)));
    if (name.empty() || type.size() != 1 || std::string("CNDLM").find(type[0]) == std::string::npos) continue;
    list.push_back(NormalizedField(name, type[0], Number(Takeout(d, ",", 3)), Number(Takeout(d, ",", 4))));
  }
  if (list.empty() || !CheckFieldList(list).empty()) return false;

  const std::string path = HasExtension(file) ? file : file + ".dbf";
  try {
    DbfTable::Options options;
    options.exclusive = true;
    options.clock = &rt.clock();
    DbfTable::Create(path, list, options);
  } catch (const RuntimeFault&) {
    return false;
  }
  return !FindFileAnyCase(path).empty();
}

}  // namespace hal::ui
