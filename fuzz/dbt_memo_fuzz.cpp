// Arbitrary bytes as a memo file: read the memo at every block number the
// input names, then add a text. Faults must be RuntimeFaults, a text added
// must read back, and no memo that was readable before may change.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/storage/dbf/dbt_memo.h"

namespace {

std::string& Path() {
  static std::string path = [] {
    char tmpl[] = "/tmp/dbt-fuzz-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) std::abort();
    return std::string(tmpl) + "/F.DBT";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // The first four bytes pick up to four block numbers to read.
  std::vector<uint32_t> blocks;
  for (int i = 0; i < 4; ++i) blocks.push_back(data[i] % 16);
  data += 4;
  size -= 4;
  FILE* f = std::fopen(Path().c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  try {
    hal::DbtMemo::Options o;
    o.sync_each_write = false;
    auto m = hal::DbtMemo::Open(Path(), o);
    std::vector<std::pair<uint32_t, std::string>> before;
    for (uint32_t b : blocks) {
      try {
        before.emplace_back(b, m->Read(b));
      } catch (const hal::RuntimeFault&) {
      }
    }
    uint32_t added = m->Append("fuzz text\r\n");
    if (m->Read(added) != "fuzz text\r\n") std::abort();
    for (const auto& [b, text] : before)
      if (m->Read(b) != text) std::abort();
  } catch (const hal::RuntimeFault&) {
  }
  return 0;
}
