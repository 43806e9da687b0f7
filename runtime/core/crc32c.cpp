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
__attribute__((target("sse4.2"))) uint32_t HardwareCrc(const uint8_t* data, size_t n, uint32_t c) {
  uint64_t c64 = c;
  for (; n >= 8; n -= 8, data += 8) {
    uint64_t word;
    std::memcpy(&word, data, 8);
    c64 = __builtin_ia32_crc32di(c64, word);
  }
  c = static_cast<uint32_t>(c64);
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
