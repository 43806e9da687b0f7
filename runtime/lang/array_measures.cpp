#include "runtime/lang/array_measures.h"

#include <algorithm>

namespace hal {

size_t LongestTextLength(const Value& array) {
  if (!array.is_array()) return 0;
  size_t longest = 0;
  for (const Value& element : array.array().elements()) {
    if (element.is_text()) longest = std::max(longest, element.text().size());
  }
  return longest;
}

size_t FilledCount(const Value& array) {
  if (!array.is_array()) return 0;
  const auto& elements = array.array().elements();
  return static_cast<size_t>(
      std::count_if(elements.begin(), elements.end(), [](const Value& v) { return !v.is_unset(); }));
}

size_t CountEqualElements(const Value& array, const Value& value) {
  if (!array.is_array()) return 0;
  const auto& elements = array.array().elements();
  // Only the first FilledCount() positions are looked at: callers treat that
  // count as the filled length of an array filled from the front.
  const size_t filled = std::min(FilledCount(array), elements.size());
  return static_cast<size_t>(
      std::count(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(filled), value));
}

void UnassignElements(const Value& array) {
  if (!array.is_array()) return;
  for (Value& element : array.array().elements()) element = Value();
}

}  // namespace hal
