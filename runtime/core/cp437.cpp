/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. One 256-entry glyph table
 * serves the forward direction by index; the reverse searches a sorted table built from it on
 * first use, after printable ASCII has been answered directly. The string functions walk their
 * text and hand each character to the code point functions. Of the two ways to UTF-8, one shows
 * control codes as their symbols and the other passes them through as bytes. The well-formedness
 * check does its own decoding and converts nothing.
 */
#include "runtime/core/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hal {

namespace {

// clang-format off
constexpr char32_t kGlyphs[256] = {
    // 0x00 - 0x1F: the PC's symbols for the control codes.
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 0x20 - 0x7E: ASCII; 0x7F: house.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 0x80 - 0xAF: accented letters, currency, fractions.
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0 - 0xDF: shades, box lines, blocks.
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0 - 0xFF: Greek letters, mathematics, the check mark at 0xFB.
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

// Sorted (code point, CP437 code) pairs for the reverse lookup of the codes
// above 127 and of the control-range symbols.
struct ReverseTable {
  std::array<std::pair<char32_t, uint8_t>, 256> entries{};
  size_t size = 0;
  ReverseTable() {
    // Code 0 is left out because its glyph is a blank, which must map back to 32. Code 127 stays
    // in, as its glyph is U+2302 and not ASCII.
    for (int c = 1; c < 256; ++c) {
      if (c >= 32 && c < 127) continue;
      entries[size++] = {kGlyphs[c], static_cast<uint8_t>(c)};
    }
    // Sorts just the filled part: the unused entries are zero pairs and would otherwise move to
    // the front, pushing real ones past `size`.
    std::sort(entries.begin(), entries.begin() + size);
  }
};

const ReverseTable& Reverse() {
  // Built at the first call and shared from then on; the language makes this initialisation happen
  // once even when threads race to it.
  static const ReverseTable table;
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t c) { return kGlyphs[c]; }

std::optional<uint8_t> UnicodeToCp437(char32_t cp) {
  if (cp >= 32 && cp < 127) return static_cast<uint8_t>(cp);
  const ReverseTable& t = Reverse();
  auto end = t.entries.begin() + t.size;
  // Pairs order by code point, then by code. With code 0 as the second half the key sorts before
  // every entry for `cp`, so the search lands on that entry itself, or on the next higher one when
  // there is none.
  auto it = std::lower_bound(t.entries.begin(), end, std::make_pair(cp, uint8_t{0}));
  if (it != end && it->first == cp) return it->second;
  // Common look-alikes typed on modern keyboards.
  if (cp == U'\u00B7') return uint8_t{250};
  // The check marks have no glyph of their own in the table; they take code 251, which is shown as
  // the root sign U+221A.
  if (cp == U'\u2713' || cp == U'\u2714') return uint8_t{251};
  return std::nullopt;
}

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // The lead byte tells the length and holds the top bits, each following byte six more: U+00E9
    // gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The cast comes first because `char` may be signed: byte 0x82 would otherwise be negative, not
  // index 130.
  for (char c : text) AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(c)), &out);
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes the lead byte announces, or -1 for a byte that cannot lead:
    // a continuation byte (0x80-0xBF) or 0xF8 and above.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    bool ok = extra >= 0;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= text.size()) {
        ok = false;
        break;
      }
      unsigned char nb = static_cast<unsigned char>(text[i + k]);
      if ((nb & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (nb & 0x3F);
    }
    if (!ok) {
      // Gives up one byte only and starts again at the next, so a good character behind a broken
      // one survives: C3 41 becomes byte C3, then "A". A text already in CP437 mostly passes
      // through this way.
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    i += extra + 1;
    // Control codes must not go through UnicodeToCp437: the table knows code 10 by its symbol
    // U+25D9, so a line feed would find no code and become '?'.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else {
      std::optional<uint8_t> c = UnicodeToCp437(cp);
      out.push_back(c ? static_cast<char>(*c) : '?');
    }
  }
  return out;
}

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const uint8_t code = static_cast<uint8_t>(c);
    if (code < 32 || code == 127) {
      out.push_back(c);
    } else {
      AppendUtf8(Cp437ToUnicode(code), &out);
    }
  }
  return out;
}

bool IsWellFormedUtf8(std::string_view text, bool may_end_cut) {
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes; anything below it is an overlong form.
    // C0 80 decodes to 0, under 0x80, and is refused.
    char32_t least = 0;
    if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, least = 0x10000;
    } else {
      return false;
    }
    for (int k = 1; k <= extra; ++k) {
      // The bytes that are there get tested before the end is reached: with `may_end_cut`, E2 82
      // at the end passes, while E2 41 fails.
      if (i + k >= text.size()) return may_end_cut;
      const uint8_t nb = static_cast<uint8_t>(text[i + k]);
      if ((nb & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (nb & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace hal
