/*
 * Splits CSV text into records in a single pass, with `pos` and `line` advancing together across
 * fields and records. The first fault ends the pass; the record it lies in is dropped and the
 * finished ones are returned.
 */
#include "exchange/csv_reader.h"

namespace hal {

namespace {

std::string LineError(int line, const char* what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

CsvParseResult ParseCsv(std::string_view text) {
  CsvParseResult result;
  int line = 1;
  size_t pos = 0;
  while (pos < text.size()) {
    CsvRecord record;
    record.line = line;
    std::string field;
    bool record_done = false;
    while (!record_done) {
      field.clear();
      // The end of the text may be reached here: "a," still yields its blank second field.
      if (pos < text.size() && text[pos] == '"') {
        // Kept because `line` moves on inside the field, while the error should name where the
        // quote opened.
        const int opened = line;
        ++pos;
        for (;;) {
          if (pos >= text.size()) {
            result.error = LineError(opened, "quoted field without its closing quote");
            return result;
          }
          const char c = text[pos++];
          if (c == '"') {
            // "" inside quotes stands for one quote.
            if (pos < text.size() && text[pos] == '"') {
              field += '"';
              ++pos;
              continue;
            }
            break;
          }
          // Counted here too, so later records keep their true line.
          if (c == '\n') ++line;
          field += c;
        }
        if (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') {
          result.error = LineError(line, "text after a closing quote");
          return result;
        }
      } else {
        while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') {
          if (text[pos] == '"') {
            result.error = LineError(line, "quote inside a field that is not quoted");
            return result;
          }
          field += text[pos++];
        }
      }
      record.fields.push_back(field);
      if (pos < text.size() && text[pos] == ',') {
        ++pos;
        continue;
      }
      // Accepts CR LF, LF or CR alone.
      if (pos < text.size() && text[pos] == '\r') ++pos;
      if (pos < text.size() && text[pos] == '\n') ++pos;
      ++line;
      record_done = true;
    }
    const bool empty_line = record.fields.size() == 1 && record.fields[0].empty();
    if (!empty_line) result.records.push_back(std::move(record));
  }
  return result;
}

}  // namespace hal
