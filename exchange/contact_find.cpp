/*
 * Searches the contacts for a text and writes one tab-separated line for each that matches.
 * FindContacts brings the wanted text and the fields to upper-case CP437 and looks for the one
 * inside the other; a text that looks like a phone number is also compared with the two phones by
 * digits alone. The databases are closed after the loop, whether it ended normally or threw.
 */
#include "exchange/contact_find.h"

#include "exchange/command_contacts.h"
#include "exchange/contact_record.h"
#include "exchange/output_target.h"
#include "exchange/phone_numbers.h"
#include "runtime/core/cp437.h"
#include "runtime/core/cp437_case.h"
#include "runtime/core/file_names.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

// Whether `text` is a phone number to match by digits: digits with no
// more than phone punctuation.
bool LooksLikePhone(std::string_view text) {
  // Fewer than three digits would turn up in too many numbers, so "12" is matched as plain text
  // only.
  if (DigitsOf(text).size() < 3) return false;
  return text.find_first_not_of("0123456789 ()-.+") == std::string_view::npos;
}

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) {
    // Skipping empty parts keeps a missing middle initial from leaving two blanks in the name.
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

// A value for a tab-separated line: tabs and line breaks become blanks.
std::string Cell(std::string text) {
  // A tab left inside a company name would shift the columns after it.
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

ContactFindResult FindContacts(Runtime& rt, const std::string& text, OutputTarget& out) {
  ContactFindResult result;
  const bool indexed = !FindFileAnyCase("LNAME.NTX").empty();
  result.error = OpenContactsForCommand(rt, ContactOrder::kRecordOrder);
  if (!result.error.empty()) return result;
  WorkArea& area = rt.work_areas().current();
  // An empty text is found in any field, so it lists each contact not marked for deletion.
  const std::string wanted = Cp437Upper(Utf8ToCp437(text));
  const std::string wanted_digits = LooksLikePhone(text) ? DigitsOf(text) : "";
  try {
    if (indexed) area.indexes().SetIndex({"LNAME"});
    for (area.GoTop(); !area.eof(); area.Skip()) {
      if (area.cursor().deleted()) continue;
      const ContactCard c = ContactFromRecord(area);
      const std::string name = Joined({c.text[kFirst], c.text[kMi], c.text[kLast]});
      // With a middle initial, "John Q Public" does not contain "John Public", so the name is also
      // tried without it.
      const std::string first_last = Joined({c.text[kFirst], c.text[kLast]});
      bool match = false;
      for (const std::string* field : {&name, &first_last, &c.text[kCompany], &c.text[kBcity], &c.text[kHcity],
                                       &c.text[kBphone], &c.text[kHphone]}) {
        // The card holds UTF-8, but the upper-casing works on CP437 bytes, so the field is
        // converted back first.
        if (Cp437Upper(Utf8ToCp437(*field)).find(wanted) != std::string::npos) match = true;
      }
      if (!wanted_digits.empty()) {
        for (int phone : {kBphone, kHphone})
          if (DigitsOf(c.text[static_cast<size_t>(phone)]).find(wanted_digits) != std::string::npos) match = true;
      }
      if (!match) continue;
      const std::string line = Cell(name) + "\t" + Cell(c.text[kCompany]) + "\t" +
                               Cell(JoinPhoneExtension(c.text[kBphone], c.text[kBext])) + "\t" + Cell(c.text[kHphone]) +
                               "\n";
      if (!out.Write(line)) break;
      ++result.found;
    }
  } catch (const std::exception& fault) {
    result.error = "NAME.DBF: " + DescribeFault(fault);
  }
  rt.work_areas().CloseDatabases();
  return result;
}

}  // namespace hal
