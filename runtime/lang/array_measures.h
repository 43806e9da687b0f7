// Measurements of the language's arrays, which are declared at a fixed length
// and often filled only from the front.
#ifndef HALDOR_RUNTIME_LANG_ARRAY_MEASURES_H_
#define HALDOR_RUNTIME_LANG_ARRAY_MEASURES_H_

#include <cstddef>

#include "runtime/lang/value.h"

namespace hal {

// BIGELEM: the largest length among the elements of `array` that are texts;
// other elements are ignored. 0 when there are none or `array` is not an
// array.
size_t LongestTextLength(const Value& array);

// ALENG: the number of elements of `array` that hold a value of any type
// (elements never assigned do not count, wherever they lie); 0 for a
// non-array.
size_t FilledCount(const Value& array);

// AKOUNT: how many of the elements 1 .. FilledCount(array) have the type of
// `value` and equal it exactly (texts over their whole length). 0 for a
// non-array.
size_t CountEqualElements(const Value& array, const Value& value);

// DELARRAY: leaves every element of `array` unassigned; the declared length
// stays. Does nothing to a non-array.
void UnassignElements(const Value& array);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_ARRAY_MEASURES_H_
