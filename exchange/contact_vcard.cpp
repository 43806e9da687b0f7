/*
 * Maps a ContactCard to a vCard and back. Writing puts the fields out in a fixed order, with
 * X-HALDOR properties for what the standard ones cannot carry exactly. Reading goes through the
 * properties in whatever order they come, fills the matching fields, and puts values that find no
 * free field into the card's extras, which end up in the memo. Choices that depend on more than
 * one property, the codes and a name known only from FN, wait until all have been read.
 */
#include "exchange/contact_vcard.h"

#include "exchange/iso_date.h"
#include "exchange/phone_numbers.h"
#include "exchange/vcard_writer.h"
#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

// Blank-free parts joined by `separator`.
std::string JoinNonEmpty(std::initializer_list<std::string_view> parts, std::string_view separator) {
  std::string out;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Where one address of the card goes: the four fields of the business or
// home address.
struct AddressFields {
  // Indexes into ContactCard::text, so that the same functions can serve both addresses.
  int line1, line2, city, state, zip;
  const char* label;
};
constexpr AddressFields kBusinessAddress{kBaddr1, kBaddr2, kBcity, kBstate, kBzip, "Business"};
constexpr AddressFields kHomeAddress{kHaddr1, kHaddr2, kHcity, kHstate, kHzip, "Home"};

// The country has no field and is not looked at, so an address that gave only a country still
// counts as free.
bool AddressEmpty(const ContactCard& c, const AddressFields& a) {
  return c.text[a.line1].empty() && c.text[a.line2].empty() && c.text[a.city].empty() && c.text[a.state].empty() &&
         c.text[a.zip].empty();
}

void WriteAddress(const ContactCard& c, const AddressFields& a, const char* type, VcardWriter& out) {
  if (AddressEmpty(c, a)) return;
  // The two street lines as the street's list of values.
  std::string street = EscapeVcardText(c.text[a.line1]);
  if (!c.text[a.line2].empty()) street.append(",").append(EscapeVcardText(c.text[a.line2]));
  // An ADR value has seven parts: box, extension, street, city, state, zip, country. Two street
  // lines in Boston give ";;1 Main St,Suite 4;Boston;MA;02101;", with box, extension and country
  // left empty.
  std::string value = ";;" + street;
  for (int field : {a.city, a.state, a.zip}) value.append(";").append(EscapeVcardText(c.text[field]));
  value += ";";
  // Added raw because the parts are already escaped and the separators between them must stay as
  // they are.
  out.AddRaw(std::string("ADR;TYPE=") + type, value);
}

// Expects the address `a` to be still empty, as it appends to the second line. The parts are split
// with their escapes kept, so that the street can then be split at its own commas without breaking
// at escaped ones.
void ReadAddress(const VcardProperty& property, const AddressFields& a, ContactCard* c) {
  std::vector<std::string> parts = SplitEscapedVcardValue(property.value, ';');
  // A short value gets empty parts here, so the indexes up to 6 hold.
  parts.resize(7);
  std::vector<std::string> lines;
  if (!UnescapeVcardText(parts[0]).empty()) lines.push_back("PO Box " + UnescapeVcardText(parts[0]));
  for (const std::string& line : SplitVcardValue(parts[2], ','))
    if (!line.empty()) lines.push_back(line);
  if (!UnescapeVcardText(parts[1]).empty()) lines.push_back(UnescapeVcardText(parts[1]));
  if (!lines.empty()) c->text[a.line1] = lines[0];
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string& line2 = c->text[a.line2];
    line2 += (line2.empty() ? "" : ", ") + lines[i];
  }
  c->text[a.city] = UnescapeVcardText(parts[3]);
  c->text[a.state] = UnescapeVcardText(parts[4]);
  c->text[a.zip] = UnescapeVcardText(parts[5]);
  const std::string country = UnescapeVcardText(parts[6]);
  if (!country.empty()) c->extras.push_back(std::string(a.label) + " country: " + country);
}

bool IsType(const VcardProperty& p, const char* type) { return p.HasParameterValue("TYPE", type); }

// The card's other properties that a person would miss, with the label
// their value is kept under in the memo.
constexpr std::pair<const char*, const char*> kKeptProperties[] = {
    {"EMAIL", "Email"},  {"URL", "Web"},      {"BDAY", "Birthday"},           {"NICKNAME", "Nickname"},
    {"ROLE", "Role"},    {"IMPP", "Chat"},    {"ANNIVERSARY", "Anniversary"}, {"LABEL", "Address label"},
    {"GEO", "Position"}, {"TZ", "Time zone"},
};

}  // namespace

void AppendContactVcard(const ContactCard& c, std::string* out) {
  VcardWriter card(out);
  card.BeginCard();
  card.AddStructured("N", {c.text[kLast], c.text[kFirst], c.text[kMi], "", ""});
  std::string full_name = JoinNonEmpty({c.text[kFirst], c.text[kMi], c.text[kLast]}, " ");
  // The company stands in when there is no name, as vCard 3.0 requires FN. N is written even when
  // blank, and on the way back it keeps ContactFromVcard from taking the company for a person's
  // name.
  if (full_name.empty()) full_name = c.text[kCompany];
  card.AddText("FN", full_name);
  // A department alone still goes out as the second part, behind an empty company.
  if (!c.text[kCompany].empty() || !c.text[kDept].empty()) card.AddStructured("ORG", {c.text[kCompany], c.text[kDept]});
  if (!c.text[kTitle].empty()) card.AddText("TITLE", c.text[kTitle]);
  // Readers that keep one address and one number of each kind take the
  // last one given: the business address, the voice numbers.
  WriteAddress(c, kHomeAddress, "HOME", card);
  WriteAddress(c, kBusinessAddress, "WORK", card);
  if (!c.text[kBfax].empty()) card.AddText("TEL;TYPE=WORK,FAX", c.text[kBfax]);
  if (!c.text[kHfax].empty()) card.AddText("TEL;TYPE=HOME,FAX", c.text[kHfax]);
  const std::string business_phone = JoinPhoneExtension(c.text[kBphone], c.text[kBext]);
  if (!business_phone.empty()) card.AddText("TEL;TYPE=WORK,VOICE", business_phone);
  if (!c.text[kHphone].empty()) card.AddText("TEL;TYPE=HOME,VOICE", c.text[kHphone]);
  if (!c.comments.empty()) card.AddText("NOTE", c.comments);
  if (!c.text[kAcct].empty()) card.AddText("X-HALDOR-ACCT", c.text[kAcct]);
  // Each code is escaped before joining, so a comma inside a code is not read as a separator.
  const std::string categories = JoinNonEmpty({EscapeVcardText(c.text[kCode1]), EscapeVcardText(c.text[kCode2]),
                                               EscapeVcardText(c.text[kCode3]), EscapeVcardText(c.text[kCode4])},
                                              ",");
  if (!categories.empty()) {
    card.AddRaw("CATEGORIES", categories);
    // The codes by their place (CATEGORIES loses the blank ones).
    card.AddStructured("X-HALDOR-CODES", {c.text[kCode1], c.text[kCode2], c.text[kCode3], c.text[kCode4]});
  }
  if (c.date != 0) card.AddRaw("REV", IsoDate(c.date));
  card.EndCard();
}

ContactCard ContactFromVcard(const Vcard& card) {
  ContactCard c;
  c.line = card.line;
  std::string formatted_name;
  bool have_name = false, have_codes = false;
  std::vector<std::string> categories;
  for (const VcardProperty& p : card.properties) {
    const std::string& name = p.name;
    if (name == "N") {
      std::vector<std::string> parts = SplitVcardValue(p.value);
      // Prefix and suffix may be missing from the value; resizing makes them empty.
      parts.resize(5);
      c.text[kLast] = parts[0];
      c.text[kFirst] = parts[1];
      c.text[kMi] = parts[2];
      if (!parts[3].empty()) c.extras.push_back("Name prefix: " + parts[3]);
      if (!parts[4].empty()) c.extras.push_back("Name suffix: " + parts[4]);
      have_name = true;
    } else if (name == "FN") {
      formatted_name = UnescapeVcardText(p.value);
    } else if (name == "ORG") {
      std::vector<std::string> parts = SplitVcardValue(p.value);
      c.text[kCompany] = parts[0];
      if (parts.size() > 1) c.text[kDept] = parts[1];
      // Only the company and the first unit have fields; deeper units go to the memo.
      for (size_t i = 2; i < parts.size(); ++i)
        if (!parts[i].empty()) c.extras.push_back("Organisation unit: " + parts[i]);
    } else if (name == "TITLE") {
      c.text[kTitle] = UnescapeVcardText(p.value);
    } else if (name == "ADR") {
      // The first address of a kind takes its fields and a later one goes to the memo as a single
      // line. An address marked both ways goes to business if that is free, else to home; one
      // without a mark does the same.
      const bool work = IsType(p, "WORK"), home = IsType(p, "HOME");
      const bool business_free = AddressEmpty(c, kBusinessAddress), home_free = AddressEmpty(c, kHomeAddress);
      if (work && business_free) {
        ReadAddress(p, kBusinessAddress, &c);
      } else if (home && home_free) {
        ReadAddress(p, kHomeAddress, &c);
      } else if (!work && !home && (business_free || home_free)) {
        ReadAddress(p, business_free ? kBusinessAddress : kHomeAddress, &c);
      } else {
        std::string text;
        for (const std::string& part : SplitVcardValue(p.value))
          if (!part.empty()) text += (text.empty() ? "" : ", ") + part;
        c.extras.push_back("Address: " + text);
      }
    } else if (name == "TEL") {
      const PhoneParts phone = SplitPhoneExtension(UnescapeVcardText(p.value));
      const bool fax = IsType(p, "FAX"), work = IsType(p, "WORK"), home = IsType(p, "HOME");
      // Mobile, pager, text and video numbers have no field, so they go to the memo even when also
      // marked WORK or HOME.
      const bool other = IsType(p, "CELL") || IsType(p, "PAGER") || IsType(p, "TEXT") || IsType(p, "VIDEO");
      int field = -1;
      if (!other) {
        if (fax) {
          field = work ? kBfax : home ? kHfax : (c.text[kBfax].empty() ? kBfax : kHfax);
        } else {
          // Of three unmarked voice numbers, the first becomes the business phone and the second
          // the home phone. The third also chooses the home phone, finds it taken and goes to the
          // memo.
          field = work ? kBphone : home ? kHphone : (c.text[kBphone].empty() ? kBphone : kHphone);
        }
        // Only the business phone has an extension field, so any other number with an extension is
        // kept whole in the memo rather than lose it.
        if (!c.text[field].empty() || (!phone.extension.empty() && field != kBphone)) field = -1;
      }
      if (field < 0) {
        c.extras.push_back(std::string(other && IsType(p, "CELL") ? "Mobile"
                                       : fax                      ? "Fax"
                                                                  : "Phone") +
                           ": " + UnescapeVcardText(p.value));
        // The field is -1 here and must not reach the assignment below.
        continue;
      }
      c.text[field] = TablePhoneNumber(phone.number);
      if (field == kBphone) c.text[kBext] = phone.extension;
    } else if (name == "NOTE") {
      const std::string note = UnescapeVcardText(p.value);
      // Several notes become one comment text, a line for each.
      c.comments += (c.comments.empty() ? "" : "\n") + note;
    } else if (name == "X-HALDOR-ACCT") {
      // The import looks a contact up by account number first, so an exported card can find its
      // own record again.
      c.text[kAcct] = UnescapeVcardText(p.value);
    } else if (name == "X-HALDOR-CODES") {
      std::vector<std::string> parts = SplitVcardValue(p.value);
      parts.resize(4);
      // Relies on the four code fields having consecutive numbers, as does the loop over the
      // categories below.
      for (int i = 0; i < 4; ++i) c.text[kCode1 + i] = parts[static_cast<size_t>(i)];
      have_codes = true;
    } else if (name == "CATEGORIES") {
      for (const std::string& category : SplitVcardValue(p.value, ','))
        if (!category.empty()) categories.push_back(category);
    } else if (name == "REV") {
      c.date = DayOfIsoText(p.value);
    } else {
      // A property that is not in this list either, such as PHOTO, is dropped.
      for (const auto& [kept, label] : kKeptProperties) {
        if (name == kept) c.extras.push_back(std::string(label) + ": " + UnescapeVcardText(p.value));
      }
    }
  }
  // X-HALDOR-CODES may come after CATEGORIES, so this is decided only now. When it was there, the
  // categories are left out, since the codes have already been set with their places.
  if (!have_codes) {
    // Up to four short categories become the codes; the others are kept.
    int next = 0;
    for (const std::string& category : categories) {
      // The size is in UTF-8 bytes. "VIP", "Friends" and "NY" give the codes VIP and NY, and the
      // memo line "Category: Friends".
      if (next < 4 && category.size() <= 3) {
        c.text[kCode1 + next++] = category;
      } else {
        c.extras.push_back("Category: " + category);
      }
    }
  }
  if (!have_name && !formatted_name.empty()) {
    // Only a formatted name: its last word is the last name.
    const std::string_view full = TrimBlanks(formatted_name);
    // "Mary Ann Smith" gives the first name "Mary Ann" and the last name "Smith"; a single word
    // becomes the last name. The trim before this keeps a trailing blank from making the last name
    // empty.
    const size_t space = full.rfind(' ');
    if (space == std::string_view::npos) {
      c.text[kLast] = std::string(full);
    } else {
      c.text[kFirst] = std::string(TrimBlanks(full.substr(0, space)));
      c.text[kLast] = std::string(full.substr(space + 1));
    }
  }
  return c;
}

}  // namespace hal
