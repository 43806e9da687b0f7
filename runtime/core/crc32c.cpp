#include "runtime/core/crc32c.h"

#include <array>
#include <cstring>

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
#else
uint32_t HardwareCrc(const uint8_t* data, size_t n, uint32_t c) { return TableCrc(data, n, c); }
bool HaveHardwareCrc() { return false; }
#endif

}  // namespace

uint32_t Crc32c(const uint8_t* data, size_t n, uint32_t crc) {
  uint32_t c = ~crc;
  c = HaveHardwareCrc() ? HardwareCrc(data, n, c) : TableCrc(data, n, c);
  return ~c;
}

}  // namespace hal
