/*
 * Turns contacts into CSV records and CSV records back into contacts. Writing puts the text fields
 * first, then the comments and the date, the same order the header line takes from
 * ContactFields(). Reading goes by the header instead: each column name is resolved once to a
 * field number, and the records after it are unpacked by position through that list.
 */
#include "exchange/contact_csv.h"

#include "exchange/csv_writer.h"
#include "exchange/iso_date.h"
#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

// The comments and the date follow the 26 character fields in ContactFields(), so the index
// ColumnField returns serves directly as the column number.
constexpr int kCommentsColumn = kEditBufferFields;  // 26
constexpr int kDateColumn = kEditBufferFields + 1;  // 27
constexpr int kUnknownColumn = -1;

// The contact field a header names (by field name or label, any case).
int ColumnField(std::string_view header) {
  header = TrimBlanks(header);
  const auto fields = ContactFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    if (EqualsNoCase(header, fields[i].name) || EqualsNoCase(header, fields[i].label)) return static_cast<int>(i);
  }
  return kUnknownColumn;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string WithoutCr(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The CR of a CR LF pair is dropped because the LF after it is copied anyway, while a lone CR
    // becomes an LF: "a\r\nb\rc" gives "a\nb\nc".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

}  // namespace

void AppendContactCsvHeader(std::string* out) {
  std::vector<std::string> names;
  for (const ContactField& field : ContactFields()) names.emplace_back(field.name);
  AppendCsvRecord(names, out);
}

void AppendContactCsv(const ContactCard& contact, std::string* out) {
  std::vector<std::string> fields(contact.text.begin(), contact.text.end());
  fields.push_back(WithCrLf(contact.comments));
  fields.push_back(contact.date != 0 ? IsoDate(contact.date) : "");
  AppendCsvRecord(fields, out);
}

ContactCsvResult ContactsFromCsv(const std::vector<CsvRecord>& records) {
  ContactCsvResult result;
  if (records.empty()) return result;
  const CsvRecord& header = records[0];
  std::vector<int> columns;
  bool any_field = false;
  for (const std::string& name : header.fields) {
    columns.push_back(ColumnField(name));
    any_field = any_field || columns.back() != kUnknownColumn;
  }
  // One known name is enough. With none, every value would end up in the extras and the contacts
  // would be empty.
  if (!any_field) {
    result.error = "line " + std::to_string(header.line) + ": the header names no contact field";
    return result;
  }
  for (size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    // Values are matched to columns by position, so the counts must agree: under a header of 5
    // names, a line of 4 or 6 fields stops the reading. This also keeps the index below in range.
    if (record.fields.size() != columns.size()) {
      result.error = "line " + std::to_string(record.line) + ": " + std::to_string(record.fields.size()) +
                     " fields where the header has " + std::to_string(columns.size());
      return result;
    }
    ContactCard contact;
    contact.line = record.line;
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::string& value = record.fields[i];
      const int column = columns[i];
      if (column == kUnknownColumn) {
        // A value under an unknown heading becomes a line such as "Region: East"; blank values
        // leave no line.
        if (!TrimBlanks(value).empty())
          contact.extras.push_back(std::string(TrimBlanks(header.fields[i])) + ": " + WithoutCr(value));
      } else if (column == kCommentsColumn) {
        contact.comments = WithoutCr(value);
      } else if (column == kDateColumn) {
        contact.date = DayOfIsoText(value);
        // A date of 0 also stands for an empty cell, so it is an error only when the cell holds
        // something.
        if (contact.date == 0 && !TrimBlanks(value).empty()) {
          result.error = "line " + std::to_string(record.line) + ": \"" + value + "\" is not a date (YYYY-MM-DD)";
          return result;
        }
      } else {
        // If two columns name the same field, once by name and once by label, the one further
        // right wins.
        contact.text[static_cast<size_t>(column)] = value;
      }
    }
    result.contacts.push_back(std::move(contact));
  }
  return result;
}

}  // namespace hal
