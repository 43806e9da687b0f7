/*
 * Parses a vCard or CSV text into contacts and adds them to the contact table one at a time. The
 * whole text is parsed before the table is opened, so a malformed file stops there unless a
 * partial import is asked for. Each card becomes a record in table form, and it is this record,
 * not the card, that is tested for emptiness, looked up among the contacts present and written.
 * The outcomes are counted in a report, which DescribeImport puts into words.
 */
#include "exchange/contact_import.h"

#include <vector>

#include "exchange/command_contacts.h"
#include "exchange/contact_csv.h"
#include "exchange/contact_record.h"
#include "exchange/contact_vcard.h"
#include "exchange/csv_reader.h"
#include "exchange/progress_line.h"
#include "exchange/vcard_reader.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/clock.h"
#include "runtime/core/cp437_case.h"
#include "runtime/core/fixed_width.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

// Order numbers for SetOrder: FindPresent seeks company, last and first name under this one and
// the account number under the next. They must agree with the sequence in which the indexes are
// opened.
constexpr int kCompanyOrder = 2;
constexpr int kAccountOrder = 3;

// The line of the first byte that is not UTF-8, or 0 when all is.
int FirstBadUtf8Line(std::string_view text) {
  int line = 1;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length of the sequence: 0xC3 shifted right by 5 is 6, so
    // two bytes. A continuation byte in this place, such as 0x80, fits no case and gives 0.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence that runs past the end of the text is bad as well.
    if (length == 0 || i + length > text.size()) return line;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return line;
    if (c == '\n') ++line;
    i += length;
  }
  return 0;
}

struct ParsedContacts {
  std::vector<ContactCard> contacts;
  std::string error;
};

// On a fault the contacts read before it stay in the result next to the error, which is what a
// partial import works from.
ParsedContacts ParseContacts(std::string_view text) {
  ParsedContacts parsed;
  if (const int bad = FirstBadUtf8Line(text); bad != 0) {
    parsed.error = "line " + std::to_string(bad) + ": not UTF-8 text";
    return parsed;
  }
  if (std::string(DetectContactFormat(text)) == "vcard") {
    // Each card becomes a contact as soon as it is read.
    parsed.error = ReadVcards(text, [&](Vcard&& card) { parsed.contacts.push_back(ContactFromVcard(card)); });
  } else {
    CsvParseResult records = ParseCsv(text);
    ContactCsvResult contacts = ContactsFromCsv(records.records);
    parsed.contacts = std::move(contacts.contacts);
    // The fault in the CSV text itself goes before one found while turning its records into
    // contacts.
    parsed.error = !records.error.empty() ? records.error : contacts.error;
  }
  return parsed;
}

// Takes the field number as the position in the record, which holds because RecordForContact puts
// in each character field in order, blank ones too.
const Value& FieldOf(const std::vector<FieldValue>& record, int field) {
  return record[static_cast<size_t>(field)].value;
}

// Whether the current record has the same name (first, middle initial,
// last) and company as `record`, without regard to letter case.
bool SameNameAndCompany(const WorkArea& area, const std::vector<FieldValue>& record) {
  Value present;
  for (int field : {kFirst, kMi, kLast, kCompany}) {
    area.record().ReadField(field, &present);
    if (Cp437Upper(TrimTrailingBlanks(present.text())) != Cp437Upper(TrimTrailingBlanks(FieldOf(record, field).text())))
      return false;
  }
  return true;
}

// Puts the area on the contact already present for `record` and returns
// true, or returns false when there is none.
bool FindPresent(WorkArea& area, const std::vector<FieldValue>& record) {
  // A record with an account number is looked up by that alone. If the number is not there, the
  // contact counts as new even when its name and company are already present.
  const std::string account(TrimTrailingBlanks(FieldOf(record, kAcct).text()));
  if (!account.empty()) {
    area.indexes().SetOrder(kAccountOrder);
    // The key has the index's form, upper case and seven wide: "ab12" is sought as "AB12" and
    // three blanks.
    return area.cursor().Seek(Value::Chars(Cp437Upper(FitToWidth(FieldOf(record, kAcct).text(), 7))));
  }
  area.indexes().SetOrder(kCompanyOrder);
  // Company 40, last name 15 and first name 15 make a key of 70 characters.
  const std::string key =
      Cp437Upper(FitToWidth(FieldOf(record, kCompany).text(), 40) + FitToWidth(FieldOf(record, kLast).text(), 15) +
                 FitToWidth(FieldOf(record, kFirst).text(), 15));
  // The key lacks the middle initial, so John A Smith and John B Smith of one company share it.
  // The seek finds the first such record, and the walk goes on until the names agree or the key
  // changes.
  for (bool found = area.cursor().Seek(Value::Chars(key)); found && !area.eof(); area.Skip()) {
    Value company, last, first;
    area.record().ReadField(kCompany, &company);
    area.record().ReadField(kLast, &last);
    area.record().ReadField(kFirst, &first);
    // The fields are joined at full width, since trimmed values could not equal the padded key.
    if (Cp437Upper(company.text() + last.text() + first.text()) != key) break;
    if (SameNameAndCompany(area, record)) return true;
  }
  return false;
}

// A card with nothing but a phone number or a middle initial counts as empty too.
bool IsEmptyContact(const std::vector<FieldValue>& record) {
  for (int field : {kAcct, kFirst, kLast, kCompany})
    if (!TrimTrailingBlanks(FieldOf(record, field).text()).empty()) return false;
  return true;
}

void Count(const TableTextLosses& losses, ContactImportReport* report) {
  report->fields_with_lost_characters += losses.fields_with_lost_characters;
  report->fields_cut += losses.fields_cut;
}

std::string Plural(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

const char* DetectContactFormat(std::string_view text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return "csv";
  return StartsWithNoCase(text.substr(start), "BEGIN:VCARD") ? "vcard" : "csv";
}

ContactImportReport ImportContacts(Runtime& rt, std::string_view text, const ContactImportOptions& options,
                                   ProgressLine& progress) {
  ContactImportReport report;
  // Left in place, the mark would stand before BEGIN:VCARD and the file would be taken for CSV.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
  ParsedContacts parsed = ParseContacts(text);
  report.read = parsed.contacts.size();
  report.error = parsed.error;
  // In a partial import the parse error stays in the report while the import goes on; a later
  // table error replaces it.
  if (!report.error.empty() && !options.partial) return report;

  // Read once, so that contacts without a date of their own all get the same day.
  const int32_t today = rt.clock().Today();
  if (const std::string error = OpenContactsForCommand(rt, ContactOrder::kIndexed, ContactWrites::kSyncedAtClose);
      !error.empty()) {
    report.error = error;
    return report;
  }
  WorkArea& area = rt.work_areas().current();
  uint64_t done = 0;
  try {
    for (ContactCard& contact : parsed.contacts) {
      progress.Update(++done, parsed.contacts.size());
      TableTextLosses losses;  // counted for the contacts written
      const std::vector<FieldValue> record = RecordForContact(contact, today, &losses);
      // Frees the card's text now that the record holds it, so a large import does not keep both;
      // the card must not be read after this.
      contact = ContactCard{};
      if (IsEmptyContact(record)) {
        ++report.empty;
      } else if (!FindPresent(area, record)) {
        // Records added earlier in the run can be found too, so a second copy of a contact in the
        // same file is a duplicate. A failed append ends the import, and the contacts already
        // added stay.
        if (!area.changes().AppendRecordWith(record)) {
          report.error = "NAME.DBF: another user's change held the table; " +
                         Plural(report.added, "contact was", "contacts were") + " added before it";
          break;
        }
        area.changes().Unlock();
        ++report.added;
        Count(losses, &report);
      } else if (!options.update) {
        ++report.duplicates;
      } else if (!area.changes().Lock()) {
        ++report.locked;
      } else {
        const bool replaced = area.changes().ReplaceFields(record);
        // Unlocks before looking at the result, so the record is released whether or not it was
        // replaced.
        area.changes().Unlock();
        if (replaced) ++report.updated;
        if (replaced) Count(losses, &report);
      }
    }
  } catch (const std::exception& fault) {
    report.error = "NAME.DBF: " + DescribeFault(fault);
  }
  // The writes are synced at the close, so it can fail on its own and needs its own handler. An
  // error already reported is kept, as it came first.
  try {
    rt.work_areas().CloseDatabases();
  } catch (const std::exception& fault) {
    if (report.error.empty()) report.error = "NAME.DBF: " + DescribeFault(fault);
  }
  return report;
}

// Only counts above zero get a note, and without notes there are no parentheses: one contact added
// and nothing else gives "Imported 1 contact." The error is not part of the line.
std::string DescribeImport(const ContactImportReport& report) {
  std::string line = "Imported " + Plural(report.added, "contact", "contacts");
  std::vector<std::string> notes;
  if (report.updated > 0) notes.push_back(Plural(report.updated, "contact", "contacts") + " updated");
  if (report.duplicates > 0) notes.push_back(Plural(report.duplicates, "duplicate", "duplicates") + " skipped");
  if (report.locked > 0)
    notes.push_back(Plural(report.locked, "contact", "contacts") + " locked by another user skipped");
  if (report.empty > 0)
    notes.push_back(Plural(report.empty, "contact", "contacts") + " without name, company or account skipped");
  if (report.fields_with_lost_characters > 0)
    notes.push_back(Plural(static_cast<uint64_t>(report.fields_with_lost_characters), "field", "fields") +
                    " lost characters code page 437 lacks (replaced by ?)");
  if (report.fields_cut > 0)
    notes.push_back(Plural(static_cast<uint64_t>(report.fields_cut), "field was", "fields were") +
                    " longer than the table holds (cut; the whole text kept in the memo)");
  if (!notes.empty()) {
    line += " (";
    for (size_t i = 0; i < notes.size(); ++i) line += (i > 0 ? "; " : "") + notes[i];
    line += ")";
  }
  return line + ".";
}

}  // namespace hal
