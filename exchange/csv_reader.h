// A reader of comma-separated values by RFC 4180: fields separated by
// commas, records by CR LF (a bare LF too), a field in double quotes may
// hold commas, line breaks and doubled quotes.
#ifndef HALDOR_EXCHANGE_CSV_READER_H_
#define HALDOR_EXCHANGE_CSV_READER_H_

#include <string>
#include <string_view>
#include <vector>

namespace hal {

struct CsvRecord {
  int line = 0;  // the line the record starts on
  std::vector<std::string> fields;
};

struct CsvParseResult {
  std::vector<CsvRecord> records;  // the empty lines left out
  // "" when well-formed, else "line 7: ..." for a quote inside an unquoted
  // field, text after a closing quote, or a quoted field left open.
  std::string error;
};

// Reads every record of `text`; the records read before an error are kept.
CsvParseResult ParseCsv(std::string_view text);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CSV_READER_H_
