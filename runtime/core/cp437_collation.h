// The order of text in index keys: code page 437 bytes, with each accented
// letter sorting beside its base letter instead of after Z.
//
// Two texts of one length compare first with every accented letter taken
// as its base letter (Ü as U, é as e, ñ as n, ß as s, the case kept), and
// only when that leaves them equal by their bytes: so MULLER < MÜLLER <
// MULLINS, and the texts that begin with MUL are together, MÜLLER among
// them. Texts without accented letters keep the order of their bytes.
#ifndef HALDOR_RUNTIME_CORE_CP437_COLLATION_H_
#define HALDOR_RUNTIME_CORE_CP437_COLLATION_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hal {

namespace cp437_collation_detail {

struct BaseLetter {
  uint8_t letter, base;
};

inline constexpr BaseLetter kAccented[] = {
    {0x80, 'C'}, {0x81, 'u'}, {0x82, 'e'}, {0x83, 'a'}, {0x84, 'a'}, {0x85, 'a'}, {0x86, 'a'}, {0x87, 'c'}, {0x88, 'e'},
    {0x89, 'e'}, {0x8A, 'e'}, {0x8B, 'i'}, {0x8C, 'i'}, {0x8D, 'i'}, {0x8E, 'A'}, {0x8F, 'A'}, {0x90, 'E'}, {0x91, 'a'},
    {0x92, 'A'}, {0x93, 'o'}, {0x94, 'o'}, {0x95, 'o'}, {0x96, 'u'}, {0x97, 'u'}, {0x98, 'y'}, {0x99, 'O'}, {0x9A, 'U'},
    {0xA0, 'a'}, {0xA1, 'i'}, {0xA2, 'o'}, {0xA3, 'u'}, {0xA4, 'n'}, {0xA5, 'N'}, {0xE1, 's'},
};

constexpr std::array<uint8_t, 256> MakeBaseTable() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
  for (const BaseLetter& a : kAccented) table[a.letter] = a.base;
  return table;
}

inline constexpr std::array<uint8_t, 256> kBase = MakeBaseTable();

// The position of the first byte where a and b differ, or n: sixteen bytes
// at a time where the processor compares them in one step, else eight (the
// last block overlapping the one before it).
__attribute__((always_inline)) inline size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t n) {
#if defined(__SSE2__)
  if (n >= 16) {
    for (size_t i = 0;; i += 16) {
      if (i + 16 > n) i = n - 16;
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
      if (differ != 0) return i + static_cast<size_t>(std::countr_zero(differ));
      if (i + 16 == n) return n;
    }
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 8) {
      for (size_t i = 0;; i += 8) {
        if (i + 8 > n) i = n - 8;
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return i + static_cast<size_t>(std::countr_zero(x ^ y)) / 8;
        if (i + 8 == n) return n;
      }
    }
  }
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

}  // namespace cp437_collation_detail

// The letter `c` sorts with: its base letter when it is accented, else itself.
constexpr uint8_t Cp437BaseLetter(uint8_t c) { return cp437_collation_detail::kBase[c]; }

// Compares the `n` bytes at `a` and `b` in this order: < 0 when a comes
// first, 0 when the bytes are the same, > 0 when b comes first.
__attribute__((always_inline)) inline int Cp437CollatedCompare(const uint8_t* a, const uint8_t* b, size_t n) {
  const size_t i = cp437_collation_detail::FirstDifference(a, b, n);
  if (i == n) return 0;
  // Equal up to i: the base letters decide at the first place they differ
  // from i on, and the bytes at i when they never do.
  for (size_t j = i; j < n; ++j) {
    const uint8_t x = Cp437BaseLetter(a[j]), y = Cp437BaseLetter(b[j]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a[i] < b[i] ? -1 : 1;
}

// True when the `n` bytes at `a` and `b` are the same letters, accents aside
// (each byte's base letter equal): a prefix typed without accents finds the
// keys that have them.
bool Cp437SameBaseLetters(const uint8_t* a, const uint8_t* b, size_t n);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_CP437_COLLATION_H_
