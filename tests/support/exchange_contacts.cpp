/*
 * Provides a sample contact, writes contacts to the contact table in the current directory and
 * reads the table back as plain strings. FixtureRecord() turns a fixture's UTF-8 text into the
 * stored form, and AddContacts() appends such records. The directory has to be prepared before
 * contacts are added or read. Adding and reading each open the tables and close them at the end,
 * so neither leaves a table open for the next step.
 */
#include "tests/support/exchange_contacts.h"

#include <stdexcept>

#include "contacts/contact_layout.h"
#include "contacts/installation.h"
#include "exchange/command_contacts.h"
#include "exchange/table_text.h"
#include "runtime/core/cp437.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_areas.h"

namespace hal::testing {

// The texts stand in table field order, because FixtureRecord() pairs them by position. They
// include accented letters, quotes, commas, semicolons, a backslash, line breaks, a tab, an empty
// field and a leap day.
ContactFixture FullContact() {
  ContactFixture c;
  c.text = {"A-1001",
            "VIP",
            "",
            "NEW",
            "Z9",
            "José",
            "Q",
            "Müller",
            "Directeur",
            "Smith, \"Best\" & Söhne",
            "Sales; East",
            "12 Main St, Suite 5",
            "Rear Entrance",
            "Zürich",
            "MA",
            "02110",
            "(617) 555-0100",
            "123",
            "(617) 555-0101",
            "7 Rue Ste-Cécile",
            "Apt 2",
            "Montréal",
            "QC",
            "H2X1Y4",
            "(514) 555-0102",
            "(514) 555-0103"};
  c.comments = "Met at the fair in Genève.\r\nLikes: coffee, tea; not \"decaf\" \\ ever.\r\n\tIndented line";
  c.date = DayNumber(2024, 2, 29);
  return c;
}

std::vector<FieldValue> FixtureRecord(const ContactFixture& contact) {
  std::vector<FieldValue> record;
  const auto fields = ContactFields();
  for (int i = 0; i < kEditBufferFields; ++i)
    record.push_back(
        {fields[static_cast<size_t>(i)].name, Value::Chars(Utf8ToCp437(contact.text[static_cast<size_t>(i)]))});
  TableTextLosses losses;
  // An empty comment adds no COMMENTS value at all, whereas empty text fields are still written.
  // The losses are collected only because the conversion asks for them.
  if (!contact.comments.empty()) record.push_back({"COMMENTS", Value::Memo(Utf8ToMemo(contact.comments, &losses))});
  record.push_back({"DATE", Value::Date(contact.date)});
  return record;
}

void PrepareCurrentDirectory() {
  const std::string error = PrepareDataDirectory(".");
  if (!error.empty()) throw std::runtime_error(error);
}

void AddContacts(Runtime& rt, const std::vector<ContactFixture>& contacts) {
  const std::string error = OpenContactsForCommand(rt, ContactOrder::kIndexed);
  if (!error.empty()) throw std::runtime_error(error);
  for (const ContactFixture& contact : contacts)
    rt.work_areas().current().changes().AppendRecordWith(FixtureRecord(contact));
  rt.work_areas().CloseDatabases();
}

std::vector<std::vector<std::string>> ReadContacts(Runtime& rt) {
  const std::string error = OpenContactsForCommand(rt, ContactOrder::kRecordOrder);
  if (!error.empty()) throw std::runtime_error(error);
  std::vector<std::vector<std::string>> out;
  WorkArea& area = rt.work_areas().current();
  // Walks in record order, so the rows come out as they were appended, whatever the index order.
  for (area.GoTop(); !area.eof(); area.Skip()) {
    std::vector<std::string> fields;
    Value value;
    for (int i = 0; i < area.record().FieldCount(); ++i) {
      area.record().ReadField(i, &value);
      // Text comes back as stored, without conversion to UTF-8 or trimming, so expected values
      // need the code page 437 form.
      fields.push_back(value.is_date() ? DateToSortable(value.day()) : value.text());
    }
    out.push_back(fields);
  }
  rt.work_areas().CloseDatabases();
  return out;
}

}  // namespace hal::testing
