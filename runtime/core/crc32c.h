// CRC-32C (the Castagnoli polynomial, reflected 0x82F63B78), the checksum
// sealing index pages. On x86-64 processors with SSE4.2 it runs on the
// crc32 instruction, long inputs on 512-bit carry-less multiplication where
// the processor has it (chosen when the program runs, so the build needs no
// processor options); elsewhere on a table.
#ifndef HALDOR_RUNTIME_CORE_CRC32C_H_
#define HALDOR_RUNTIME_CORE_CRC32C_H_

#include <cstddef>
#include <cstdint>

namespace hal {

// The CRC-32C of `n` bytes at `data`, continuing from `crc`, the CRC of
// the bytes before them (0 for none): Crc32c(b, Crc32c(a)) is the CRC of a
// followed by b.
uint32_t Crc32c(const uint8_t* data, size_t n, uint32_t crc = 0);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_CRC32C_H_
