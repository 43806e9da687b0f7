// Phone numbers between the table's form, "(617) 555-0100" with the
// extension in a field of its own, and the forms other programs write:
// "+1 617 555 0100", "617-555-0100 x12", "tel:+1-617-555-0100;ext=12".
#ifndef HALDOR_EXCHANGE_PHONE_NUMBERS_H_
#define HALDOR_EXCHANGE_PHONE_NUMBERS_H_

#include <string>
#include <string_view>

namespace hal {

struct PhoneParts {
  std::string number;
  std::string extension;  // digits; "" when none
};

// The number and extension as one text for a file: "(617) 555-0100 ext. 12";
// just the number without an extension, "ext. 12" without a number.
std::string JoinPhoneExtension(std::string_view number, std::string_view extension);

// The extension taken off the end of a phone text ("ext. 12", "ext 12",
// "x12", ";ext=12"); a "tel:" prefix is dropped.
PhoneParts SplitPhoneExtension(std::string_view text);

// A number of ten digits (or eleven starting with the country code 1,
// however punctuated) in the table's form "(617) 555-0100"; any other text
// as it is.
std::string TablePhoneNumber(std::string_view number);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_PHONE_NUMBERS_H_
