/*
 * Appends one CSV record to a string, quoting just the fields that could not be read back
 * unchanged without it.
 */
#include "exchange/csv_writer.h"

namespace hal {

namespace {

bool NeedsQuotes(std::string_view field) {
  // Returning here also keeps front() and back() off an empty field.
  if (field.empty()) return false;
  if (field.front() == ' ' || field.back() == ' ') return true;
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

void AppendCsvRecord(const std::vector<std::string>& fields, std::string* out) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) *out += ',';
    const std::string& field = fields[i];
    if (!NeedsQuotes(field)) {
      *out += field;
      continue;
    }
    *out += '"';
    for (char c : field) {
      if (c == '"') *out += '"';
      *out += c;
    }
    *out += '"';
  }
  out->append("\r\n");
}

}  // namespace hal
