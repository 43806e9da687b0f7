/*
 * Builds, overwrites, tests and compares tagged values. The type tag decides which payload member
 * counts: a setter writes the tag and its own payload and leaves other scalars and text stale, so
 * a reader must check the type first. The array handle is the exception, as each setter drops it
 * and a reused value keeps no array alive.
 */
#include "runtime/lang/value.h"

#include <utility>

namespace hal {

Value Value::Nil() {
  Value v;
  v.type_ = Type::kNil;
  return v;
}

Value Value::Chars(std::string_view text) {
  Value v;
  v.type_ = Type::kCharacter;
  v.str_.assign(text);
  return v;
}

Value Value::Chars(std::string&& text) {
  Value v;
  v.type_ = Type::kCharacter;
  v.str_ = std::move(text);
  return v;
}

Value Value::Memo(std::string_view text) {
  Value v;
  v.type_ = Type::kMemo;
  v.str_.assign(text);
  return v;
}

Value Value::Number(double n, int width, int decimals) {
  Value v;
  v.SetNumber(n, width, decimals);
  return v;
}

Value Value::Date(int32_t day) {
  Value v;
  v.SetDate(day);
  return v;
}

Value Value::Logical(bool b) {
  Value v;
  v.SetLogical(b);
  return v;
}

Value Value::NewArray(size_t length) { return FromArray(std::make_shared<ArrayValue>(length)); }

// Needs a non-null handle: array() and IsEmpty() dereference it unchecked.
Value Value::FromArray(std::shared_ptr<ArrayValue> array) {
  Value v;
  v.type_ = Type::kArray;
  v.array_ = std::move(array);
  return v;
}

const char* Value::type_code() const {
  switch (type_) {
    case Type::kCharacter: return "C";
    case Type::kNumber: return "N";
    case Type::kDate: return "D";
    case Type::kLogical: return "L";
    case Type::kMemo: return "M";
    case Type::kArray: return "A";
    case Type::kUnset:
    case Type::kNil: break;
  }
  return "U";
}

void Value::SetChars(std::string_view text) {
  type_ = Type::kCharacter;
  str_.assign(text);
  array_.reset();
}

void Value::SetMemo(std::string_view text) {
  type_ = Type::kMemo;
  str_.assign(text);
  array_.reset();
}

void Value::SetNumber(double n, int width, int decimals) {
  type_ = Type::kNumber;
  num_ = n;
  width_ = static_cast<int16_t>(width);
  // A negative count of decimals is stored as 0, while a width of -1 stays as it is and means
  // unknown.
  decimals_ = static_cast<int16_t>(decimals < 0 ? 0 : decimals);
  array_.reset();
}

void Value::SetDate(int32_t day) {
  type_ = Type::kDate;
  day_ = day;
  array_.reset();
}

void Value::SetLogical(bool b) {
  type_ = Type::kLogical;
  logical_ = b;
  array_.reset();
}

bool Value::IsEmpty() const {
  switch (type_) {
    case Type::kUnset:
    case Type::kNil: return true;
    case Type::kCharacter:
    case Type::kMemo:
      // Text made only of blanks, tabs, CR and LF is empty, as is text of length 0, for which the
      // loop never runs.
      for (char c : str_) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
      }
      return true;
    case Type::kNumber: return num_ == 0;
    case Type::kDate: return day_ == 0;
    case Type::kLogical: return !logical_;
    case Type::kArray: return array_->size() == 0;
  }
  return true;
}

// Tags are compared first, so a memo never equals a character value with the same text. Width and
// decimals are ignored: 5 with width 10 equals 5 with width 3.
bool Value::operator==(const Value& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::kUnset:
    case Type::kNil: return true;
    case Type::kCharacter:
    case Type::kMemo: return str_ == other.str_;
    case Type::kNumber: return num_ == other.num_;
    case Type::kDate: return day_ == other.day_;
    case Type::kLogical: return logical_ == other.logical_;
    case Type::kArray: return array_ == other.array_;
  }
  return false;
}

}  // namespace hal
