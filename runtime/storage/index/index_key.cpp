/*
 * Encodes language values as byte strings that compare in the order of the values, and decodes
 * numeric and date keys again. KeyTypeOf() and KeyLengthOf() derive a key's type and length from a
 * value; EncodeKey() refuses values of another type and fits text to the length it is given.
 * EncodeSeekKey() makes the same type check but leaves text at its own length, the form
 * KeyBegins() takes as a prefix.
 */
#include "runtime/storage/index/index_key.h"

#include <cmath>
#include <cstring>

#include "runtime/core/cp437_collation.h"
#include "runtime/core/fault.h"

namespace hal {

KeyType KeyTypeOf(const Value& value) {
  switch (value.type()) {
    case Type::kCharacter:
    case Type::kMemo: return KeyType::kCharacter;
    case Type::kNumber: return KeyType::kNumeric;
    case Type::kDate: return KeyType::kDate;
    default:
      throw RuntimeFault(FaultKind::kTypeMismatch,
                         std::string("Index key must be character, numeric or date, not type ") + value.type_code());
  }
}

size_t KeyLengthOf(const Value& value) {
  switch (KeyTypeOf(value)) {
    case KeyType::kCharacter: {
      size_t n = value.text().size();
      // An empty text still gets one byte, which EncodeKey() fills with a blank.
      if (n == 0) return 1;
      return n > kMaxKeyLength ? kMaxKeyLength : n;
    }
    case KeyType::kNumeric: return kNumericKeyLength;
    case KeyType::kDate: return kDateKeyLength;
  }
  return 1;
}

// Setting the top bit lifts positives above negatives, and inverting a negative makes larger
// magnitudes sort lower. 1.0 (3F F0 00...) becomes BF F0 00..., while -1.0 (BF F0 00...) becomes
// 40 0F FF....
void EncodeNumberKey(double n, uint8_t out[kNumericKeyLength]) {
  if (n == 0) n = 0;  // -0 and +0 are the same key
  // NaN shares the key of zero, so it decodes as 0.
  if (std::isnan(n)) n = 0;
  uint64_t bits;
  std::memcpy(&bits, &n, sizeof bits);
  if (bits & (uint64_t{1} << 63)) {
    bits = ~bits;
  } else {
    bits |= uint64_t{1} << 63;
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
}

double DecodeNumberKey(const uint8_t in[kNumericKeyLength]) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | in[i];
  if (bits & (uint64_t{1} << 63)) {
    bits &= ~(uint64_t{1} << 63);
  } else {
    bits = ~bits;
  }
  double n;
  std::memcpy(&n, &bits, sizeof n);
  return n;
}

void EncodeDateKey(int32_t day, uint8_t out[kDateKeyLength]) {
  // Day -1 becomes 7F FF FF FF and day 0 becomes 80 00 00 00, so negative days sort first.
  uint32_t u = static_cast<uint32_t>(day) ^ 0x80000000u;
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(u >> (24 - 8 * i));
}

int32_t DecodeDateKey(const uint8_t in[kDateKeyLength]) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u = (u << 8) | in[i];
  return static_cast<int32_t>(u ^ 0x80000000u);
}

bool KeyBegins(std::string_view key, std::string_view prefix, KeyCollation collation) {
  // Must come first: the letter comparison below is given only the prefix's length, not the key's.
  if (prefix.size() > key.size()) return false;
  if (collation == KeyCollation::kBytes) return key.substr(0, prefix.size()) == prefix;
  return Cp437SameBaseLetters(reinterpret_cast<const uint8_t*>(key.data()),
                              reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size());
}

namespace {

void RequireType(const Value& value, KeyType type) {
  KeyType actual = KeyTypeOf(value);
  if (actual != type) {
    throw RuntimeFault(FaultKind::kTypeMismatch, "Key value type does not match the index key type");
  }
}

}  // namespace

void EncodeKey(const Value& value, KeyType type, size_t length, std::string* out) {
  RequireType(value, type);
  switch (type) {
    case KeyType::kCharacter: {
      const std::string& t = value.text();
      // Texts alike in their first length bytes share a key: at length 3, ABCD and ABCE both give
      // ABC.
      if (t.size() >= length) {
        out->assign(t.data(), length);
      } else {
        out->assign(t);
        out->append(length - t.size(), ' ');
      }
      return;
    }
    case KeyType::kNumeric: {
      uint8_t b[kNumericKeyLength];
      EncodeNumberKey(value.number(), b);
      out->assign(reinterpret_cast<const char*>(b), sizeof b);
      return;
    }
    case KeyType::kDate: {
      uint8_t b[kDateKeyLength];
      EncodeDateKey(value.day(), b);
      out->assign(reinterpret_cast<const char*>(b), sizeof b);
      return;
    }
  }
}

std::string EncodeSeekKey(const Value& value, KeyType type, size_t length) {
  RequireType(value, type);
  // Padded with blanks, MUL would no longer be a prefix of MULLER.
  if (type == KeyType::kCharacter) return value.text();
  std::string out;
  EncodeKey(value, type, length, &out);
  return out;
}

}  // namespace hal
