#include "runtime/core/crc32c.h"

#include <gtest/gtest.h>

#include <string>

namespace hal {
namespace {

uint32_t CrcOf(const std::string& s, uint32_t from = 0) {
  return Crc32c(reinterpret_cast<const uint8_t*>(s.data()), s.size(), from);
}

TEST(Crc32cTest, KnownValues) {
  EXPECT_EQ(CrcOf(""), 0u);
  EXPECT_EQ(CrcOf("123456789"), 0xE3069283u);  // the published check value
  EXPECT_EQ(CrcOf(std::string(32, '\0')), 0x8A9136AAu);
  EXPECT_EQ(CrcOf(std::string(32, '\xFF')), 0x62A8AB43u);
}

TEST(Crc32cTest, ContinuesAcrossPieces) {
  const std::string text = "an index page sealed in two pieces, around its checksum field";
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    EXPECT_EQ(CrcOf(text.substr(cut), CrcOf(text.substr(0, cut))), CrcOf(text)) << cut;
  }
}

// Long inputs (whole index pages and odd lengths around the sizes where
// the computation changes its steps) agree with the same bytes fed one at a
// time, also when they continue a CRC of bytes before them.
TEST(Crc32cTest, LongInputsAgreeWithByteByByte) {
  std::string data(70000, '\0');
  uint32_t x = 12345;
  for (char& c : data) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
  const std::string before = "bytes before";
  for (size_t n : {511u, 512u, 513u, 575u, 576u, 577u, 767u, 768u, 769u, 831u, 832u, 4084u, 4096u, 65536u, 70000u}) {
    uint32_t slow = 0;
    for (size_t i = 0; i < n; ++i) slow = CrcOf(data.substr(i, 1), slow);
    EXPECT_EQ(CrcOf(data.substr(0, n)), slow) << n;
    uint32_t continued = CrcOf(before);
    for (size_t i = 0; i < n; ++i) continued = CrcOf(data.substr(i, 1), continued);
    EXPECT_EQ(CrcOf(data.substr(0, n), CrcOf(before)), continued) << n;
  }
}

}  // namespace
}  // namespace hal
