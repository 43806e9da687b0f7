/*
 * Tests a value against a list, reading the exact switch once and stopping at the first match.
 */
#include "runtime/lang/is_one_of.h"

#include <algorithm>

#include "runtime/runtime.h"

namespace hal {

namespace {

bool Equals(const Value& n, const Value& candidate, bool exact) {
  if (n.is_text() && candidate.is_text()) {
    if (exact) return n.text() == candidate.text();
    // The prefix test runs one way: "ABC" matches candidate "AB", but "AB" does not match "ABC".
    return n.text().starts_with(candidate.text());
  }
  if (n.type() != candidate.type()) return false;
  return n == candidate;
}

}  // namespace

bool IsOneOf(const Runtime& rt, const Value& n, std::span<const Value> candidates) {
  const bool exact = rt.switches().exact;
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](const Value& candidate) { return Equals(n, candidate, exact); });
}

}  // namespace hal
