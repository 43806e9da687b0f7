// Feeds arbitrary bytes to the table reader as a .DBF (the first half) and
// its .DBT (the rest): open, read every record and every field. Any fault
// must come out as a RuntimeFault, never a crash, and nothing is written.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/core/fault.h"
#include "runtime/storage/dbf/dbf_table.h"

namespace {

void WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

std::string& Dir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/dbf-fuzz-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) std::abort();
    return std::string(tmpl);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes choose where the table ends and the memo begins.
  if (size < 2) return 0;
  size_t split = (static_cast<size_t>(data[0]) << 8 | data[1]) % (size - 1);
  data += 2;
  size -= 2;
  const std::string dbf = Dir() + "/F.DBF";
  const std::string dbt = Dir() + "/F.DBT";
  WriteAll(dbf, data, split);
  WriteAll(dbt, data + split, size - split);
  try {
    hal::DbfTable::Options o;
    o.read_only = true;
    auto t = hal::DbfTable::Open(dbf, o);
    std::string rec;
    hal::Value v;
    uint32_t n = std::min<uint32_t>(t->record_count(), 2000);
    for (uint32_t r = 1; r <= n; ++r) {
      t->ReadRecord(r, &rec);
      for (int f = 0; f < t->field_count(); ++f) {
        try {
          t->GetField(rec, f, &v);
        } catch (const hal::RuntimeFault&) {
        }
      }
    }
    t->Refresh();
  } catch (const hal::RuntimeFault&) {
  }
  return 0;
}
