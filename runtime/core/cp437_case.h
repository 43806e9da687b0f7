// Letter case in code page 437, the case rule of every text the language
// folds: UPPER(), LOWER(), the "!" picture, case-insensitive index keys and
// the seek values typed for them. Besides A-Z/a-z, the eight accented
// letters whose capital CP437 also has change case (u-, e-, a-umlaut,
// o-umlaut, n-tilde, a-ring, ae and c-cedilla: 0x81/0x9A, 0x82/0x90,
// 0x84/0x8E, 0x94/0x99, 0xA4/0xA5, 0x86/0x8F, 0x91/0x92, 0x87/0x80). Letters
// whose capital the code page lacks (a-grave, e-circumflex, y-umlaut ...)
// stay as they are, and so do the Greek letters of the 0xE0 row, which the
// code page holds as mathematical symbols.
//
// Names, commands and typed answers fold ASCII only (ascii_text.h); this
// rule is for the user's data.
#ifndef HALDOR_RUNTIME_CORE_CP437_CASE_H_
#define HALDOR_RUNTIME_CORE_CP437_CASE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hal {

namespace cp437_case_detail {

struct CasePair {
  uint8_t lower, upper;
};

// The accented letters that have both cases in the code page.
inline constexpr CasePair kAccentedPairs[] = {
    {0x81, 0x9A},  // u umlaut
    {0x82, 0x90},  // e acute
    {0x84, 0x8E},  // a umlaut
    {0x86, 0x8F},  // a ring
    {0x87, 0x80},  // c cedilla
    {0x91, 0x92},  // ae
    {0x94, 0x99},  // o umlaut
    {0xA4, 0xA5},  // n tilde
};

constexpr std::array<uint8_t, 256> MakeTable(bool to_upper) {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) {
    if (to_upper) {
      table[c] = static_cast<uint8_t>(c - 'a' + 'A');
    } else {
      table[c - 'a' + 'A'] = static_cast<uint8_t>(c);
    }
  }
  for (const CasePair& p : kAccentedPairs) {
    if (to_upper) {
      table[p.lower] = p.upper;
    } else {
      table[p.upper] = p.lower;
    }
  }
  return table;
}

inline constexpr std::array<uint8_t, 256> kUpper = MakeTable(true);
inline constexpr std::array<uint8_t, 256> kLower = MakeTable(false);

}  // namespace cp437_case_detail

// The capital of CP437 letter `c`, or `c` itself when it has none.
constexpr char Cp437Upper(char c) { return static_cast<char>(cp437_case_detail::kUpper[static_cast<uint8_t>(c)]); }

// The small letter of CP437 capital `c`, or `c` itself when it has none.
constexpr char Cp437Lower(char c) { return static_cast<char>(cp437_case_detail::kLower[static_cast<uint8_t>(c)]); }

// `text` with every letter that has a CP437 capital turned into it.
std::string Cp437Upper(std::string_view text);

// `text` with every CP437 capital turned into its small letter.
std::string Cp437Lower(std::string_view text);

// Upper-cases `text` where it lies.
void Cp437UpperInPlace(std::string* text);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_CP437_CASE_H_
