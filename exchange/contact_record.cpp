/*
 * Converts between the current table record and a ContactCard. ContactFromRecord reads the
 * character fields, memo and date by field number; RecordForContact builds the named values for a
 * write and collects in the memo what the fields cannot hold.
 */
#include "exchange/contact_record.h"

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"

namespace hal {

namespace {

// The memo and the date follow the character fields, which are numbered from 0.
constexpr int kCommentsField = kEditBufferFields;
constexpr int kDateField = kEditBufferFields + 1;

// Whether the field's entry picture upper-cases all of it ("@!", "!!").
bool CapitalsOnly(const ContactField& field) {
  const std::string_view picture = field.picture;
  return picture == "@!" || (!picture.empty() && picture.find_first_not_of('!') == std::string_view::npos);
}

}  // namespace

ContactCard ContactFromRecord(const WorkArea& area) {
  ContactCard contact;
  Value value;
  for (int i = 0; i < kEditBufferFields; ++i) {
    area.record().ReadField(i, &value);
    contact.text[static_cast<size_t>(i)] = FieldToUtf8(value.text());
  }
  area.record().ReadField(kCommentsField, &value);
  contact.comments = MemoToUtf8(value.text());
  area.record().ReadField(kDateField, &value);
  contact.date = value.is_date() ? value.day() : 0;
  return contact;
}

std::vector<FieldValue> RecordForContact(const ContactCard& contact, int32_t today, TableTextLosses* losses) {
  std::vector<FieldValue> record;
  std::vector<std::string> memo_lines;
  if (!contact.comments.empty()) memo_lines.push_back(contact.comments);
  for (const std::string& extra : contact.extras) memo_lines.push_back(extra);
  const auto fields = ContactFields();
  for (int i = 0; i < kEditBufferFields; ++i) {
    const ContactField& field = fields[static_cast<size_t>(i)];
    const std::string utf8(TrimBlanks(contact.text[static_cast<size_t>(i)]));
    std::string text = Utf8ToField(utf8, losses);
    if (CapitalsOnly(field)) text = Cp437Upper(text);
    // Measured after conversion, when a character takes one byte: an "é" of two UTF-8 bytes counts
    // once. In a field 15 wide, a name of 18 characters keeps its first 15, and the memo gets the
    // label and the whole name as it was before upper-casing.
    if (text.size() > static_cast<size_t>(field.width)) {
      ++losses->fields_cut;
      memo_lines.push_back(std::string(field.label) + ": " + utf8);
      text.resize(static_cast<size_t>(field.width));
    }
    text.resize(static_cast<size_t>(field.width), ' ');
    // Blank fields are added too, because the import looks entries up by field number.
    record.push_back({field.name, Value::Chars(std::move(text))});
  }
  std::string memo;
  for (const std::string& line : memo_lines) memo += (memo.empty() ? "" : "\n") + line;
  if (!memo.empty()) record.push_back({"COMMENTS", Value::Memo(Utf8ToMemo(memo, losses))});
  record.push_back({"DATE", Value::Date(contact.date != 0 ? contact.date : today)});
  return record;
}

}  // namespace hal
