// Index keys as fixed-length byte strings.
//
// An index orders its entries by comparing keys byte by byte as unsigned
// bytes (memcmp), except that character keys compare under the collation
// recorded in the file (KeyCollation: accented letters beside their base
// letter). Every key value is encoded so that this order is the order the
// language gives the values:
//   - character (and memo) text: the bytes padded with blanks, or cut, to the
//     index's key length; DESCEND() text arrives already inverted byte by
//     byte and sorts correctly as it is;
//   - numbers: 8 bytes, the IEEE double made order-preserving (sign bit
//     flipped for positives, all bits inverted for negatives), so that
//     negatives sort first and -0 equals 0;
//   - dates: 4 bytes, the day number big-endian with the sign bit flipped, so
//     that the blank date (day 0) sorts before every real date.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_INDEX_KEY_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_INDEX_KEY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

// The type of an index's keys; the value is what the index file stores.
enum class KeyType : uint8_t {
  kCharacter = 'C',
  kNumeric = 'N',
  kDate = 'D',
};

// The order of an index's character keys, recorded in the file so that an
// index built under another order is rebuilt rather than misread.
enum class KeyCollation : uint8_t {
  kBytes = 0,         // unsigned bytes (memcmp); numeric and date keys always
  kCp437Letters = 1,  // accented letters beside their base letter (runtime/core/cp437_collation.h)
};

// The collation this engine gives new indexes with keys of `type`.
inline KeyCollation CollationFor(KeyType type) {
  return type == KeyType::kCharacter ? KeyCollation::kCp437Letters : KeyCollation::kBytes;
}

// Byte lengths of the fixed-size key types.
inline constexpr size_t kNumericKeyLength = 8;
inline constexpr size_t kDateKeyLength = 4;
// The longest character key an index accepts.
inline constexpr size_t kMaxKeyLength = 512;

// The key type for a value a key expression produced: character for text and
// memo, numeric, date. Throws RuntimeFault(kTypeMismatch) for any other type
// (logical, array, NIL, unset).
KeyType KeyTypeOf(const Value& value);

// The key length an index built on `value` gets: the text's length for
// character keys (at least 1, at most kMaxKeyLength; longer texts are
// cut), the fixed lengths otherwise. Throws as KeyTypeOf().
size_t KeyLengthOf(const Value& value);

// Encodes `value` as a key of an index with `type` and `length`, replacing
// the contents of `*out` (its capacity is reused). Throws
// RuntimeFault(kTypeMismatch) when the value's type is not the index's.
void EncodeKey(const Value& value, KeyType type, size_t length, std::string* out);

// The bytes to seek for `value` in an index with `type` and `length`: the
// text itself, neither padded nor cut, for character keys (a seek matches
// keys that begin with it), the full encoded key otherwise. Throws as
// EncodeKey().
std::string EncodeSeekKey(const Value& value, KeyType type, size_t length);

// True when character key `key` begins with `prefix` (no longer than the
// key) in an index of `collation`: the same bytes, or under kCp437Letters
// the same letters with accents aside, so that a seek for MUL finds MÜLLER.
bool KeyBegins(std::string_view key, std::string_view prefix, KeyCollation collation);

// The order-preserving 8 bytes of a number, written to `out`.
void EncodeNumberKey(double n, uint8_t out[kNumericKeyLength]);
// The number an 8-byte numeric key holds.
double DecodeNumberKey(const uint8_t in[kNumericKeyLength]);
// The order-preserving 4 bytes of a day number, written to `out`.
void EncodeDateKey(int32_t day, uint8_t out[kDateKeyLength]);
// The day number a 4-byte date key holds.
int32_t DecodeDateKey(const uint8_t in[kDateKeyLength]);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_INDEX_KEY_H_
