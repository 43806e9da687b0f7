/*
 * Holds the rules for the fields of a new table. NormalizedField() brings one field into standard
 * form without judging it, and CheckFieldList() then tests the whole list, stopping at the first
 * problem. The check expects upper-case type letters, which NormalizedField() supplies.
 */
#include "runtime/storage/dbf/dbf_field.h"

#include <cctype>
#include <set>

#include "runtime/core/ascii_text.h"

namespace hal {

bool IsValidFieldName(std::string_view name) {
  if (name.empty() || name.size() > DbfField::kMaxNameLength) return false;
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    // The character tests follow the current locale, so the 0x80 limit keeps accented letters out
    // whatever the locale says; it covers the first character too.
    if (!(std::isalnum(c) || c == '_') || c >= 0x80) return false;
  }
  return true;
}

std::string CheckFieldList(const std::vector<DbfField>& fields) {
  if (fields.empty()) return "A table needs at least one field";
  if (fields.size() > DbfField::kMaxCount)
    return "A table can have at most " + std::to_string(DbfField::kMaxCount) + " fields, not " +
           std::to_string(fields.size());
  std::set<std::string> seen;
  // Starts at 1 for the deletion mark. Even 1024 fields of width 254 add up to 260097, so the sum
  // cannot overflow before the final test.
  long record = 1;
  for (const DbfField& f : fields) {
    if (!IsValidFieldName(f.name)) return "Invalid field name \"" + f.name + "\"";
    if (!seen.insert(AsciiUpper(f.name)).second) return "Field name \"" + f.name + "\" is used twice";
    const std::string what = "Field " + f.name + ": ";
    switch (f.type) {
      case 'C':
        if (f.width < 1 || f.width > 254) return what + "a character field is 1 to 254 wide";
        if (f.decimals != 0) return what + "a character field has no decimals";
        break;
      case 'N':
        if (f.width < 1 || f.width > 19) return what + "a numeric field is 1 to 19 wide";
        // Two places are kept for the point and one digit before it: width 5 allows 3 decimals
        // (9.999) but not 4, and widths 1 and 2 allow none.
        if (f.decimals < 0 || f.decimals > 15 || (f.decimals > 0 && f.decimals > f.width - 2))
          return what + "the decimals do not fit the width";
        break;
      case 'D':
        if (f.width != 8 || f.decimals != 0) return what + "a date field is 8 wide";
        break;
      case 'L':
        if (f.width != 1 || f.decimals != 0) return what + "a logical field is 1 wide";
        break;
      case 'M':
        if (f.width != 10 || f.decimals != 0) return what + "a memo field is 10 wide";
        break;
      default: return what + "unknown field type '" + std::string(1, f.type) + "'";
    }
    record += f.width;
  }
  if (record > 65535) return "The record is longer than 65535 bytes";
  return "";
}

DbfField NormalizedField(std::string_view name, char type, int width, int decimals) {
  DbfField f;
  f.name = AsciiUpper(name);
  // Upper-cased before the comparisons below, so 'd' also gets its fixed width. Widths of C and N
  // pass through unchecked.
  f.type = AsciiUpper(type);
  f.width = width;
  f.decimals = f.type == 'N' ? decimals : 0;
  if (f.type == 'D') f.width = 8;
  if (f.type == 'L') f.width = 1;
  if (f.type == 'M') f.width = 10;
  return f;
}

}  // namespace hal
