/*
 * Takes the record count and change stamp out of a table header's first 24 bytes, and lays out a
 * stamp for writing, byte by byte so that the machine's byte order does not matter.
 */
#include "runtime/storage/dbf/change_stamp.h"

#include "runtime/core/file_io.h"

namespace hal {

std::optional<TableStamp> TableStamp::Decode(std::string_view prefix) {
  if (prefix.size() < kPrefixBytes) return std::nullopt;
  // Goes through unsigned char so that bytes from 0x80 up are not sign-extended into the higher
  // bits.
  auto byte = [&](size_t at) { return static_cast<uint64_t>(static_cast<unsigned char>(prefix[at])); };
  TableStamp s;
  for (size_t i = 0; i < 4; ++i) s.record_count |= static_cast<uint32_t>(byte(kCountOffset + i) << (8 * i));
  for (size_t i = 0; i < kStampSize; ++i) s.change_stamp |= byte(kStampOffset + i) << (8 * i);
  return s;
}

void TableStamp::EncodeStamp(uint64_t stamp, char out[kStampSize]) {
  for (size_t i = 0; i < kStampSize; ++i) out[i] = static_cast<char>((stamp >> (8 * i)) & 0xFF);
}

std::optional<TableStamp> TableStamp::Read(FileIo& io, int fd) {
  char prefix[kPrefixBytes];
  size_t got = 0;
  if (!io.ReadAt(fd, prefix, sizeof prefix, 0, &got) || got != sizeof prefix) return std::nullopt;
  return Decode(std::string_view(prefix, sizeof prefix));
}

}  // namespace hal
