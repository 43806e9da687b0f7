// EVALQ and FILLARR: evaluating a query text now, and describing the values
// that a list of names or expressions stands for.
#ifndef HALDOR_RUNTIME_LANG_FIELD_ARRAY_TYPES_H_
#define HALDOR_RUNTIME_LANG_FIELD_ARRAY_TYPES_H_

#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;

// EVALQ(text): the value of the expression text evaluated now, against the
// current record (used to test QUERY_EXP). Throws RuntimeFault as any
// evaluation does.
Value EvaluateQuery(Runtime& rt, std::string_view text);

// FILLARR(names [, types [, widths [, decimals]]]): for each filled element
// of `names` (an array of names or expressions), stores in the parallel
// arrays its type ("U" and nothing else for an undefined name), its width
// (N: the length of the value shown as text, D 8, L 1, M 10, C the text's
// length) and its decimals (for numbers, the digits after the point of the
// value's text; 0 otherwise). Arrays passed as anything but arrays are
// skipped.
void FillValueDescriptions(Runtime& rt, const Value& names, const Value& types = {}, const Value& widths = {},
                           const Value& decimals = {});

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_FIELD_ARRAY_TYPES_H_
