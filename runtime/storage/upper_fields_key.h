// Keys of UPPER() terms of character fields joined by "+", as every contact
// key is ("upper(last)+upper(first)+upper(mi)"): the fields' bytes,
// upper-cased in CP437, one after another. Such a key is computed from the
// record's bytes without the evaluator, so an index build may compute it on
// any thread, and a SEEK value for it may be upper-cased.
#ifndef HALDOR_RUNTIME_STORAGE_UPPER_FIELDS_KEY_H_
#define HALDOR_RUNTIME_STORAGE_UPPER_FIELDS_KEY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hal {

class DbfTable;

// True when a key text is UPPER(...) terms joined by "+" (any case and
// spacing): its keys then hold no lower-case letter, so a SEEK value can be
// upper-cased without changing what it matches except that typed lower case
// now finds the record.
bool KeyIsUpperCased(std::string_view key_text);

// Where the fields of such a key lie in a record.
struct UpperFieldsKey {
  std::vector<std::pair<size_t, size_t>> spans;  // offset and width of each field in the record
};

// The plan for `key_text` on `table`, or nullopt when the text is not such
// a key there (another function, a field that is not character, a name that
// is no field).
std::optional<UpperFieldsKey> PlanUpperFieldsKey(std::string_view key_text, const DbfTable& table);

// The key of `record` by `plan`, blank-padded or cut to `key_length`: what
// EncodeKey() makes of the evaluated text.
void ComputeUpperFieldsKey(const UpperFieldsKey& plan, std::string_view record, size_t key_length, std::string* out);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_UPPER_FIELDS_KEY_H_
