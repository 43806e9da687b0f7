// Field extraction from delimited text: colour strings ("W+/B,N/W"), field
// lists ("NAME,C,10:DATE,D"), and similar compact notations.
#ifndef HALDOR_RUNTIME_CORE_DELIMITED_FIELD_H_
#define HALDOR_RUNTIME_CORE_DELIMITED_FIELD_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace hal {

// TAKEOUT: the n-th field of `text` (numbered from 1), fields being separated
// by the first character of `delimiter`. Field 1 runs from the start of the
// text to the character before the first delimiter; field k from the
// character after the (k-1)-th delimiter to the one before the k-th, or to
// the end of the text. Returns "" when the field is empty, when the text has
// fewer than n fields, when n < 1 and when the text is empty. An empty
// `delimiter` separates nothing: the whole text is field 1.
std::string DelimitedField(std::string_view text, std::string_view delimiter, int64_t n);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_DELIMITED_FIELD_H_
