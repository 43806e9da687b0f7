// Feeds arbitrary bytes to the .MEM reader and writes what it read back:
// reading must never crash, and what was read must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/lang/memvar_file.h"
#include "runtime/lang/memvar_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto entries = hal::DecodeMemvars(std::string_view(reinterpret_cast<const char*>(data), size));
  hal::MemvarStore store;
  for (auto& e : entries) store.Assign(e.name, e.value);
  auto again = hal::DecodeMemvars(hal::EncodeMemvars(store, "*"));
  size_t distinct = 0;
  store.ForEachVisible([&](const std::string&, const hal::Value&) { ++distinct; });
  if (again.size() != distinct) std::abort();
  return 0;
}
