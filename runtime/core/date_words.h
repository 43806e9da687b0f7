// Dates from and to the forms the program reads and prints: the eight-digit
// year-month-day text and the date in words.
#ifndef HALDOR_RUNTIME_CORE_DATE_WORDS_H_
#define HALDOR_RUNTIME_CORE_DATE_WORDS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace hal {

// STOD: the date (a day number) whose year, month and day are the first eight
// characters of `text`, read as four, two and two digits. Anything that is
// not a valid calendar date, "19900230" for instance, gives the blank date 0.
int32_t DateFromDigits(std::string_view text);

// DTOW: the date in words, "September 30, 1990": month name, a blank, the day
// without a leading zero, a comma and a blank, the four-digit year, padded
// or cut to 18 characters. The blank date gives 18 blanks.
std::string DateInWords(int32_t day);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_DATE_WORDS_H_
