/*
 * Splits, joins and reformats phone texts by scanning their characters, with no state kept between
 * calls. A text that fits no expected form comes back whole, apart from outer blanks and a "tel:"
 * prefix when splitting, so a number written in another style is not lost.
 */
#include "exchange/phone_numbers.h"

#include <cctype>

#include "runtime/core/ascii_text.h"

namespace hal {

std::string JoinPhoneExtension(std::string_view number, std::string_view extension) {
  std::string out(number);
  if (extension.empty()) return out;
  if (!out.empty()) out += ' ';
  return out + "ext. " + std::string(extension);
}

PhoneParts SplitPhoneExtension(std::string_view text) {
  text = TrimBlanks(text);
  if (StartsWithNoCase(text, "tel:")) text.remove_prefix(4);
  // The digits at the end, then what introduces them.
  size_t digits = text.size();
  while (digits > 0 && IsAsciiDigit(text[digits - 1])) --digits;
  if (digits == text.size()) return {std::string(text), ""};
  std::string_view before = TrimTrailingBlanks(text.substr(0, digits));
  // For "617-555-0100 x12" the scan above stops before "12" and `before` ends in "x", giving
  // "617-555-0100" and "12". A plain "555-0100" leaves "555-", which ends in no marker, so the
  // whole text is returned as the number.
  for (std::string_view marker : {";ext=", "ext.", "ext", "x"}) {
    if (before.size() < marker.size()) continue;
    std::string_view tail = before.substr(before.size() - marker.size());
    if (!EqualsNoCase(tail, marker)) continue;
    std::string_view number = before.substr(0, before.size() - marker.size());
    // "x" must stand apart from the number ("555-0100 x12", not "0x12").
    if (marker == "x" && !number.empty() && std::isalnum(static_cast<unsigned char>(number.back()))) continue;
    return {std::string(TrimBlanks(number)), std::string(text.substr(digits))};
  }
  return {std::string(text), ""};
}

std::string TablePhoneNumber(std::string_view number) {
  std::string digits;
  for (char c : number) {
    if (IsAsciiDigit(c)) {
      digits += c;
    } else if (!(c == ' ' || c == '-' || c == '.' || c == '(' || c == ')' || c == '+')) {
      return std::string(number);  // letters or other marks: not a plain number
    }
  }
  // "+1 617 555 0100" yields 16175550100; without the leading 1, ten digits remain, cut 3-3-4 into
  // "(617) 555-0100".
  if (digits.size() == 11 && digits[0] == '1') digits.erase(0, 1);
  if (digits.size() != 10) return std::string(number);
  std::string text = "(";
  text.append(digits, 0, 3).append(") ").append(digits, 3, 3).append("-").append(digits, 6);
  return text;
}

}  // namespace hal
