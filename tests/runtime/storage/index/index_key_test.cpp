/*
 * Checks that index keys, compared as plain byte strings, sort the way their values do. Values go
 * through one small helper that returns the key as a std::string, whose ordering treats each char
 * as unsigned, so high bytes rank above low ones. Numbers and a date are also decoded again to
 * show the round trip is exact, and the last test covers the key type and width derived from a
 * value.
 */
#include "runtime/storage/index/index_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/fault.h"

namespace hal {
namespace {

std::string Key(const Value& v, KeyType type, size_t length) {
  std::string out;
  EncodeKey(v, type, length, &out);
  return out;
}

TEST(IndexKey, NumbersSortInNumericOrder) {
  std::vector<double> values = {-1e300, -123456.75, -2, -1, -0.5, -1e-300, 0, 1e-300, 0.25, 1, 2, 99.5, 1e12, 1e300};
  std::vector<std::string> keys;
  for (double v : values) keys.push_back(Key(Value::Number(v), KeyType::kNumeric, kNumericKeyLength));
  // Comparing neighbours is enough: the list ascends, so each key below the next puts the whole
  // list in order.
  for (size_t i = 1; i < keys.size(); ++i) {
    EXPECT_LT(keys[i - 1], keys[i]) << values[i - 1] << " vs " << values[i];
  }
  for (double v : values) {
    uint8_t b[kNumericKeyLength];
    EncodeNumberKey(v, b);
    EXPECT_EQ(DecodeNumberKey(b), v);
  }
  // The two zeros compare equal as doubles, so they must share one key, or a seek for one would
  // miss the other.
  EXPECT_EQ(Key(Value::Number(-0.0), KeyType::kNumeric, 8), Key(Value::Number(0), KeyType::kNumeric, 8));
}

TEST(IndexKey, DatesSortWithBlankFirst) {
  std::vector<int32_t> days = {0, 1, 2299161, 2451545, 2461396, 5373484};
  for (size_t i = 1; i < days.size(); ++i) {
    EXPECT_LT(Key(Value::Date(days[i - 1]), KeyType::kDate, 4), Key(Value::Date(days[i]), KeyType::kDate, 4));
  }
  uint8_t b[kDateKeyLength];
  EncodeDateKey(2451545, b);
  EXPECT_EQ(DecodeDateKey(b), 2451545);
}

TEST(IndexKey, CharacterKeysArePaddedOrCut) {
  EXPECT_EQ(Key(Value::Chars("SMITH"), KeyType::kCharacter, 8), "SMITH   ");
  EXPECT_EQ(Key(Value::Chars("SMITHSONIAN"), KeyType::kCharacter, 8), "SMITHSON");
  EXPECT_EQ(Key(Value::Memo("AB"), KeyType::kCharacter, 3), "AB ");
  // A seek value is a prefix: neither padded nor cut.
  EXPECT_EQ(EncodeSeekKey(Value::Chars("SMI"), KeyType::kCharacter, 8), "SMI");
  EXPECT_EQ(EncodeSeekKey(Value::Number(3), KeyType::kNumeric, 8).size(), 8u);
}

TEST(IndexKey, DescendedTextSortsInReverse) {
  auto descend = [](std::string s) {
    // Each byte becomes 256 minus itself, and 0 stays 0: '1' (49) gives 207 and '2' (50) gives
    // 206, so later text gets the smaller key.
    for (char& c : s) c = static_cast<char>((256 - static_cast<uint8_t>(c)) & 255);
    return s;
  };
  std::vector<std::string> priorities = {" 1", " 2", " 9", "10", "99"};
  for (size_t i = 1; i < priorities.size(); ++i) {
    EXPECT_GT(Key(Value::Chars(descend(priorities[i - 1])), KeyType::kCharacter, 2),
              Key(Value::Chars(descend(priorities[i])), KeyType::kCharacter, 2));
  }
}

TEST(IndexKey, TypesAndLengths) {
  EXPECT_EQ(KeyTypeOf(Value::Chars("x")), KeyType::kCharacter);
  EXPECT_EQ(KeyTypeOf(Value::Number(1)), KeyType::kNumeric);
  EXPECT_EQ(KeyTypeOf(Value::Date(5)), KeyType::kDate);
  EXPECT_EQ(KeyLengthOf(Value::Chars("upper(last)")), 11u);
  EXPECT_EQ(KeyLengthOf(Value::Chars("")), 1u);
  EXPECT_EQ(KeyLengthOf(Value::Chars(std::string(2000, 'x'))), kMaxKeyLength);
  EXPECT_EQ(KeyLengthOf(Value::Date(0)), kDateKeyLength);
  for (const Value& bad : {Value::Logical(true), Value(), Value::Nil(), Value::NewArray(2)}) {
    // EXPECT_THROW would not show the fault's kind, so it is caught and checked by hand.
    try {
      KeyTypeOf(bad);
      ADD_FAILURE() << "no fault for type " << bad.type_code();
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind(), FaultKind::kTypeMismatch);
    }
  }
  std::string out;
  EXPECT_THROW(EncodeKey(Value::Number(1), KeyType::kCharacter, 4, &out), RuntimeFault);
}

}  // namespace
}  // namespace hal
