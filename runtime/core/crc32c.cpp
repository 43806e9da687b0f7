#include "runtime/core/crc32c.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace hal {

namespace {

std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0x82F63B78u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

uint32_t TableCrc(const uint8_t* data, size_t n, uint32_t c) {
  static const std::array<uint32_t, 256> table = MakeTable();
  for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Three streams of the crc32 instruction run side by side over blocks of
// kBlock bytes (the instruction's latency is three times its throughput),
// and their registers are joined by shifting the first two over the bytes
// that follow them: the operator that runs a register over kBlock zero
// bytes is a 32x32 matrix over GF(2), applied through four 256-entry tables.
constexpr size_t kBlock = 256;

using ShiftTables = std::array<std::array<uint32_t, 256>, 4>;

uint32_t MatrixTimes(const uint32_t* matrix, uint32_t vector) {
  uint32_t sum = 0;
  for (; vector != 0; vector >>= 1, ++matrix) {
    if (vector & 1) sum ^= *matrix;
  }
  return sum;
}

void MatrixSquare(uint32_t* square, const uint32_t* matrix) {
  for (int n = 0; n < 32; ++n) square[n] = MatrixTimes(matrix, matrix[n]);
}

// The tables that run a register over `bytes` zero bytes (a power of two).
ShiftTables MakeShiftTables(size_t bytes) {
  uint32_t odd[32], even[32];
  odd[0] = 0x82F63B78u;  // one zero bit
  for (int n = 1; n < 32; ++n) odd[n] = uint32_t{1} << (n - 1);
  MatrixSquare(even, odd);  // two zero bits
  MatrixSquare(odd, even);  // four
  const uint32_t* op = nullptr;
  for (;;) {
    MatrixSquare(even, odd);  // one zero byte first, then doubling
    bytes >>= 1;
    if (bytes == 0) {
      op = even;
      break;
    }
    MatrixSquare(odd, even);
    bytes >>= 1;
    if (bytes == 0) {
      op = odd;
      break;
    }
  }
  ShiftTables t{};
  for (uint32_t b = 0; b < 256; ++b) {
    for (int k = 0; k < 4; ++k) t[k][b] = MatrixTimes(op, b << (8 * k));
  }
  return t;
}

uint32_t Shift(const ShiftTables& t, uint32_t c) {
  return t[0][c & 0xFF] ^ t[1][(c >> 8) & 0xFF] ^ t[2][(c >> 16) & 0xFF] ^ t[3][c >> 24];
}

__attribute__((target("sse4.2"))) uint32_t HardwareCrc(const uint8_t* data, size_t n, uint32_t c) {
  static const ShiftTables shift = MakeShiftTables(kBlock);
  uint64_t c0 = c;
  for (; n >= 3 * kBlock; n -= 3 * kBlock, data += 3 * kBlock) {
    uint64_t c1 = 0, c2 = 0;
    for (size_t i = 0; i < kBlock; i += 8) {
      uint64_t w0, w1, w2;
      std::memcpy(&w0, data + i, 8);
      std::memcpy(&w1, data + kBlock + i, 8);
      std::memcpy(&w2, data + 2 * kBlock + i, 8);
      c0 = __builtin_ia32_crc32di(c0, w0);
      c1 = __builtin_ia32_crc32di(c1, w1);
      c2 = __builtin_ia32_crc32di(c2, w2);
    }
    c0 = Shift(shift, static_cast<uint32_t>(c0)) ^ static_cast<uint32_t>(c1);
    c0 = Shift(shift, static_cast<uint32_t>(c0)) ^ static_cast<uint32_t>(c2);
  }
  for (; n >= 8; n -= 8, data += 8) {
    uint64_t word;
    std::memcpy(&word, data, 8);
    c0 = __builtin_ia32_crc32di(c0, word);
  }
  c = static_cast<uint32_t>(c0);
  for (; n > 0; --n, ++data) c = __builtin_ia32_crc32qi(c, *data);
  return c;
}

bool HaveHardwareCrc() {
  static const bool have = __builtin_cpu_supports("sse4.2");
  return have;
}

// Long inputs on processors with carry-less multiplication of 512-bit
// registers: four registers of 64 bytes each take in 256 bytes a round, each
// folding the bytes it holds forward onto those 256 bytes further on, then
// the four are folded into one and their remainder found with the crc32
// instruction. A 128-bit lane A, whose first 8 bytes are H and last 8 L,
// stands D bits before where it is folded to: A x^D = H x^(D+64) + L x^D,
// and H, L are multiplied by x^(D+64) and x^D reduced modulo the polynomial.
// (Where the multiplication works on 256 bits at most, it runs at no more
// than the crc32 instruction's pace, so only the 512-bit form is used.)
constexpr size_t kWideRound = 256;
constexpr size_t kWideMinimum = 2 * kWideRound;

// x^n modulo the polynomial, bit-reflected (bit i is the coefficient of x^(31-i)).
uint32_t PowerOfX(uint32_t n) {
  uint32_t v = 0x80000000u;  // x^0
  for (; n > 0; --n) v = (v & 1) ? 0x82F63B78u ^ (v >> 1) : v >> 1;
  return v;
}

// The 64-bit multiplier that moves a reflected 64-bit half x^n onwards:
// x * (x^(n-1) mod P), placed so that the product of a half and it lines
// up with the 128-bit lane it is added to.
uint64_t FoldMultiplier(uint32_t n) { return uint64_t{PowerOfX(n - 1)} << 32; }

struct FoldMultipliers {
  uint64_t first_half, second_half;  // for H and L of a lane folded `bits` onwards
  explicit FoldMultipliers(uint32_t bits) : first_half(FoldMultiplier(bits + 64)), second_half(FoldMultiplier(bits)) {}
};

__attribute__((target("avx512f,vpclmulqdq"))) inline __m512i FoldOnto(__m512i lanes, __m512i by, __m512i onto) {
  const __m512i first = _mm512_clmulepi64_epi128(lanes, by, 0x00);
  const __m512i second = _mm512_clmulepi64_epi128(lanes, by, 0x11);
  return _mm512_ternarylogic_epi64(first, second, onto, 0x96);  // first ^ second ^ onto
}

// The pair in every 128-bit lane, first_half low. Built element by element
// rather than with _mm512_broadcast_i32x4, whose GCC 12 header passes an
// on-purpose undefined register and so draws a false -Wuninitialized.
__attribute__((target("avx512f,vpclmulqdq"))) inline __m512i Multipliers(const FoldMultipliers& m) {
  const auto low = static_cast<long long>(m.first_half), high = static_cast<long long>(m.second_half);
  return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

__attribute__((target("avx512f,vpclmulqdq"))) inline __m512i Load512(const uint8_t* p) {
  return _mm512_loadu_si512(p);
}

// Requires n >= kWideMinimum.
__attribute__((target("avx512f,vpclmulqdq,sse4.2"))) uint32_t WideCrc(const uint8_t* data, size_t n, uint32_t c) {
  static const FoldMultipliers by_round(8 * kWideRound), by_register(8 * 64);
  const __m512i round = Multipliers(by_round), one = Multipliers(by_register);
  // The register so far goes in over the first four bytes.
  __m512i x0 = _mm512_xor_si512(Load512(data), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(c))));
  __m512i x1 = Load512(data + 64), x2 = Load512(data + 128), x3 = Load512(data + 192);
  data += kWideRound;
  n -= kWideRound;
  for (; n >= kWideRound; n -= kWideRound, data += kWideRound) {
    x0 = FoldOnto(x0, round, Load512(data));
    x1 = FoldOnto(x1, round, Load512(data + 64));
    x2 = FoldOnto(x2, round, Load512(data + 128));
    x3 = FoldOnto(x3, round, Load512(data + 192));
  }
  x3 = FoldOnto(FoldOnto(FoldOnto(x0, one, x1), one, x2), one, x3);
  for (; n >= 64; n -= 64, data += 64) x3 = FoldOnto(x3, one, Load512(data));
  alignas(64) uint8_t folded[64];
  _mm512_store_si512(folded, x3);
  uint64_t r = 0;
  for (size_t i = 0; i < 64; i += 8) {
    uint64_t word;
    std::memcpy(&word, folded + i, 8);
    r = __builtin_ia32_crc32di(r, word);
  }
  return HardwareCrc(data, n, static_cast<uint32_t>(r));
}

bool HaveWideCrc() {
  static const bool have = __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("avx512f") &&
                           __builtin_cpu_supports("vpclmulqdq");
  return have;
}
#else
uint32_t HardwareCrc(const uint8_t* data, size_t n, uint32_t c) { return TableCrc(data, n, c); }
bool HaveHardwareCrc() { return false; }
constexpr size_t kWideMinimum = 0;
uint32_t WideCrc(const uint8_t* data, size_t n, uint32_t c) { return TableCrc(data, n, c); }
bool HaveWideCrc() { return false; }
#endif

}  // namespace

uint32_t Crc32c(const uint8_t* data, size_t n, uint32_t crc) {
  uint32_t c = ~crc;
  if (n >= kWideMinimum && HaveWideCrc()) {
    c = WideCrc(data, n, c);
  } else {
    c = HaveHardwareCrc() ? HardwareCrc(data, n, c) : TableCrc(data, n, c);
  }
  return ~c;
}

}  // namespace hal
