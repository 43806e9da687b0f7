// Arbitrary bytes as an index file: opening, walking both ways, seeking,
// checking and changing it must end normally or with a RuntimeFault, never
// crash or hang.
//
// The first input byte selects what to do: bit 0 re-seals the header's
// checksum over the mutated bytes (so that the fields behind it are
// reached), bit 1 also inserts and erases entries. The rest is the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/core/crc32c.h"
#include "runtime/core/fault.h"
#include "runtime/storage/index/index_file.h"
#include "runtime/storage/index/index_format.h"

namespace {

std::string FuzzPath() { return "/tmp/index_file_fuzz." + std::to_string(::getpid()) + ".ntx"; }

void Exercise(const std::string& path, bool change) {
  hal::IndexOptions options;
  options.sync = false;
  options.cache_pages = 8;
  options.auto_flush = false;
  auto index = hal::IndexFile::Open(path, options);
  int steps = 0;
  for (bool on = index->First(); on && steps < 100000; on = index->Next()) ++steps;
  for (bool on = index->Last(); on && steps < 200000; on = index->Prev()) ++steps;
  const char* probes[] = {"", "A", "M", "SMITH", "\xFF", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"};
  for (const char* p : probes) {
    std::string key = p;
    if (index->key_type() != hal::KeyType::kCharacter) key.resize(index->key_length(), '\x80');
    index->SeekFirst(key, false);
    index->SeekFirst(key, true);
    index->Next();
    index->Prev();
  }
  if (change) {
    std::string key(index->key_length(), 'K');
    for (uint32_t r = 1; r <= 300; ++r) {
      key[0] = static_cast<char>('A' + r % 26);
      index->Insert(key, r);
    }
    for (uint32_t r = 1; r <= 300; r += 2) {
      key[0] = static_cast<char>('A' + r % 26);
      index->Erase(key, r);
    }
    index->Flush();
  }
  index->Verify();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((mode & 1) && bytes.size() >= hal::kIndexHeaderFixedSize + 4) {
    auto* b = reinterpret_cast<uint8_t*>(bytes.data());
    size_t n = hal::Load16(b + hal::kKeyTextLengthOffset);
    if (hal::kIndexHeaderFixedSize + n + 4 <= bytes.size()) {
      hal::Store32(b + hal::kIndexHeaderFixedSize + n, hal::Crc32c(b, hal::kIndexHeaderFixedSize + n));
    }
  }
  std::string path = FuzzPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  try {
    Exercise(path, (mode & 2) != 0);
  } catch (const hal::RuntimeFault&) {
    // Damage reported as it should be.
  }
  ::unlink(path.c_str());
  return 0;
}
