#include "runtime/core/cp437_case.h"

namespace hal {

namespace {

// Writes the `n` bytes at `from` to `to` (the same place, or one that does
// not overlap) with every letter in the other case. ASCII letters go by
// arithmetic, which the compiler turns into vector code; the bytes from 0x80
// up, rare in the data, go by the table in a second pass that runs only when
// the first met one. A table lookup for every byte costs several times as
// much on the short field texts that UPPER() and the index keys convert for
// each record.
void ConvertCase(const char* from, char* to, size_t n, bool to_upper) {
  const unsigned char first = to_upper ? 'a' : 'A';
  const unsigned char shift = 'a' - 'A';
  unsigned char high = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(from[i]);
    high |= c;
    const unsigned char letter = static_cast<unsigned char>(c - first) < 26 ? shift : 0;
    to[i] = static_cast<char>(to_upper ? c - letter : c + letter);
  }
  if ((high & 0x80) == 0) return;
  const auto& table = to_upper ? cp437_case_detail::kUpper : cp437_case_detail::kLower;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(to[i]);
    if (c >= 0x80) to[i] = static_cast<char>(table[c]);
  }
}

std::string Converted(std::string_view text, bool to_upper) {
  std::string out(text.size(), '\0');
  ConvertCase(text.data(), out.data(), text.size(), to_upper);
  return out;
}

}  // namespace

std::string Cp437Upper(std::string_view text) { return Converted(text, true); }

std::string Cp437Lower(std::string_view text) { return Converted(text, false); }

void Cp437UpperInPlace(std::string* text) { ConvertCase(text->data(), text->data(), text->size(), true); }

}  // namespace hal
