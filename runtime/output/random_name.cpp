#include "runtime/output/random_name.h"

#include <cmath>

#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/text_utils.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

constexpr const char* kSeedName = "XRNDSEED";
constexpr int kSeedDecimals = 9;
// The name space holds 99,998 names; a generous bound on the draws keeps a
// directory full of "$$$" tables from hanging the program.
constexpr int kMaxNameDraws = 1'000'000;

}  // namespace

int64_t RandomBelow(Runtime& rt, int64_t n) {
  Value* seed = rt.memvars().Find(kSeedName);
  if (seed == nullptr || !seed->is_number()) {
    seed = &rt.memvars().DeclarePublic(kSeedName);
    seed->SetNumber(0.123456789 + rt.clock().SecondsSinceMidnight() / 100, Value::kNoWidth, kSeedDecimals);
  }
  double x = (seed->number() * 31415821.0 + 1) / 1000000.0;
  x -= std::floor(x);
  // A seed set by hand to something absurd (infinite, not a number) would
  // stick there; start it afresh.
  if (!std::isfinite(x)) x = 0.123456789;
  seed->SetNumber(x, Value::kNoWidth, kSeedDecimals);
  if (n < 1) return 0;
  auto r = static_cast<int64_t>(x * static_cast<double>(n));
  return r < n ? r : n - 1;
}

std::string FreeTableName(Runtime& rt, const std::string& base) {
  // Drawn names stay in the base name's directory, where the caller means
  // to create the table.
  const std::string directory = DirectoryPart(base);
  std::string name = base;
  for (int draw = 0; draw < kMaxNameDraws; ++draw) {
    if (FindFileAnyCase(name + ".dbf").empty()) return name;
    name = directory + "$$$" + std::to_string(RandomBelow(rt, 99998) + 1);
  }
  throw RuntimeFault(FaultKind::kOther, "No free temporary table name");
}

}  // namespace hal
