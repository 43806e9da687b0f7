// Values written as literals of the expression language, so that a value a
// user typed or picked from a table goes into a built condition as data:
// whatever characters it holds, the literal evaluates to exactly that value
// and never changes the structure of the text around it.
#ifndef HALDOR_FIND_QUERY_LITERAL_H_
#define HALDOR_FIND_QUERY_LITERAL_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

// `text` between delimiters it does not contain: double quotes, else single
// quotes, else square brackets. A text holding all three is written as
// pieces joined with "+" in parentheses, each double quote as '"' and the
// rest between double quotes. Macros are never substituted inside literals,
// so an "&" stays as typed.
std::string TextLiteral(std::string_view text);

// CTOD("MM/DD/YYYY") for day number `day`, the year in four digits so that
// it reads back as the same date whatever the current century; CTOD("") for
// the blank date (0).
std::string DateLiteral(int32_t day);

// A number as text without blanks, with as many decimals as it carries
// ("12", "12.50", "-3").
std::string NumberLiteral(const Value& number);

}  // namespace hal

#endif  // HALDOR_FIND_QUERY_LITERAL_H_
