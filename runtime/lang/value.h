// A value of the run-time language: character, number, date, logical, memo,
// array, NIL, or unset.
//
// Character and memo texts are bytes in code page 437. Numbers carry the
// display width and decimals that STR() and numeric fields use. Dates are a
// day number (Julian day number; 0 is the blank date). Arrays are shared by
// reference, as the language passes them: copying a Value that holds an array
// copies the handle, not the elements.
#ifndef HALDOR_RUNTIME_LANG_VALUE_H_
#define HALDOR_RUNTIME_LANG_VALUE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hal {

enum class Type : uint8_t {
  kUnset,      // never assigned: a missing parameter, an array element left alone
  kNil,        // the NIL value
  kCharacter,  // "C"
  kNumber,     // "N"
  kDate,       // "D"
  kLogical,    // "L"
  kMemo,       // "M": behaves as character text in expressions
  kArray,      // "A"
};

class ArrayValue;

class Value {
 public:
  // Width and decimals unknown: STR() and display pick their defaults.
  static constexpr int kNoWidth = -1;

  // An unset value.
  Value() = default;

  static Value Nil();
  static Value Chars(std::string_view text);
  static Value Chars(std::string&& text);
  static Value Chars(const char* text) { return Chars(std::string_view(text)); }
  static Value Memo(std::string_view text);
  // A number. `decimals` < 0 means "as many as the literal or result had";
  // callers that know the count (fields, literals) pass it.
  static Value Number(double n, int width = kNoWidth, int decimals = 0);
  // A date by day number; 0 is the blank date.
  static Value Date(int32_t day);
  static Value BlankDate() { return Date(0); }
  static Value Logical(bool b);
  // A new array of `length` unset elements.
  static Value NewArray(size_t length);
  static Value FromArray(std::shared_ptr<ArrayValue> array);

  Type type() const { return type_; }
  bool is_unset() const { return type_ == Type::kUnset; }
  bool is_nil() const { return type_ == Type::kNil; }
  // Character or memo.
  bool is_text() const { return type_ == Type::kCharacter || type_ == Type::kMemo; }
  bool is_number() const { return type_ == Type::kNumber; }
  bool is_date() const { return type_ == Type::kDate; }
  bool is_logical() const { return type_ == Type::kLogical; }
  bool is_array() const { return type_ == Type::kArray; }

  // The one-letter type code TYPE() reports: "C", "N", "D", "L", "M", "A",
  // or "U" for unset and NIL.
  const char* type_code() const;

  // Accessors; each requires the matching type (text() accepts memo too).
  const std::string& text() const { return str_; }
  std::string& mutable_text() { return str_; }
  double number() const { return num_; }
  int width() const { return width_; }
  int decimals() const { return decimals_; }
  int32_t day() const { return day_; }
  bool logical() const { return logical_; }
  ArrayValue& array() const { return *array_; }
  const std::shared_ptr<ArrayValue>& array_handle() const { return array_; }

  // In-place setters that reuse the string's capacity, so that evaluating a
  // compiled expression again and again allocates nothing.
  void SetChars(std::string_view text);
  void SetMemo(std::string_view text);
  void SetNumber(double n, int width = kNoWidth, int decimals = 0);
  void SetDate(int32_t day);
  void SetLogical(bool b);

  // EMPTY(): blank text, zero, blank date, .F., NIL/unset, zero-length array.
  bool IsEmpty() const;

  // Same type and same contents (arrays: the same array). For tests and
  // containers; the language's comparison operators live in the evaluator.
  bool operator==(const Value& other) const;

 private:
  Type type_ = Type::kUnset;
  bool logical_ = false;
  int16_t width_ = kNoWidth;
  int16_t decimals_ = 0;
  int32_t day_ = 0;
  double num_ = 0;
  std::string str_;
  std::shared_ptr<ArrayValue> array_;
};

// A one-dimensional array of fixed declared length, 1-based in the language.
// Elements start unset; unset is distinct from NIL.
class ArrayValue {
 public:
  explicit ArrayValue(size_t length) : elements_(length) {}
  ArrayValue(const ArrayValue&) = delete;
  ArrayValue& operator=(const ArrayValue&) = delete;

  size_t size() const { return elements_.size(); }
  // 1-based access; the caller checks the range with InRange().
  bool InRange(double index) const { return index >= 1 && index < static_cast<double>(size()) + 1; }
  Value& at(size_t one_based) { return elements_[one_based - 1]; }
  const Value& at(size_t one_based) const { return elements_[one_based - 1]; }
  std::vector<Value>& elements() { return elements_; }
  const std::vector<Value>& elements() const { return elements_; }

 private:
  std::vector<Value> elements_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_VALUE_H_
