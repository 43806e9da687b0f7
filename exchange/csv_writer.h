// Comma-separated values by RFC 4180: a field is quoted when it holds a
// comma, a quote, a line break or a leading or trailing blank; quotes are
// doubled; records end with CR LF.
#ifndef HALDOR_EXCHANGE_CSV_WRITER_H_
#define HALDOR_EXCHANGE_CSV_WRITER_H_

#include <string>
#include <string_view>
#include <vector>

namespace hal {

// Appends one record of `fields` to `out`.
void AppendCsvRecord(const std::vector<std::string>& fields, std::string* out);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CSV_WRITER_H_
