// Whether a value is one of a short list of values (a key among the keys a
// menu accepts, a priority among the allowed ones).
#ifndef HALDOR_RUNTIME_LANG_IS_ONE_OF_H_
#define HALDOR_RUNTIME_LANG_IS_ONE_OF_H_

#include <span>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;

// ISPART: true when `n` equals one of `candidates`; false when there are
// none. Values of another type than `n` never equal it. Texts compare as the
// language's "=" does: with exact comparison off (rt.switches().exact) a
// text equals a candidate it begins with, an empty candidate matching every
// text; with it on, the whole texts must be the same.
bool IsOneOf(const Runtime& rt, const Value& n, std::span<const Value> candidates);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_IS_ONE_OF_H_
