/*
 * Edits a value as text: Layout() turns it into a buffer that runs position by position beside a
 * template, the typing and cursor methods change that buffer in place, and ToValue() reads a value
 * back out of it. Typing and deleting write only to editable positions, so literals stay put. The
 * cursor is on an editable position or, when none is left, at the buffer's size, and the methods
 * must cope with both.
 */
#include "runtime/forms/get_buffer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"
#include "runtime/core/date.h"

namespace hal {

namespace {

bool IsNumberDigit(char m) { return m == '9' || m == '#' || m == '*' || m == '$'; }

// The template of a number shown without a picture: its width and decimals.
std::string DefaultNumberMask(int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (width <= 0) width = 10 + (decimals > 0 ? decimals + 1 : 0);
  int int_digits = width - (decimals > 0 ? decimals + 1 : 0);
  if (int_digits < 1) int_digits = 1;
  std::string mask(int_digits, '9');
  if (decimals > 0) mask += '.' + std::string(decimals, '9');
  return mask;
}

}  // namespace

GetBuffer::GetBuffer(const Value& value, std::string_view picture, int current_year)
    : picture_(picture), current_year_(current_year) {
  Layout(value);
}

void GetBuffer::Reset(const Value& value) { Layout(value); }

void GetBuffer::Layout(const Value& value) {
  type_ = value.type() == Type::kMemo ? Type::kCharacter : value.type();
  tail_.clear();
  switch (type_) {
    case Type::kNumber: {
      width_ = value.width();
      decimals_ = value.decimals();
      mask_ = picture_.mask().empty() ? DefaultNumberMask(width_, decimals_) : picture_.mask();
      buf_ = Picture(mask_).Format(value);
      // Buffer and template must be equally long, since both are read with the same index.
      buf_.resize(mask_.size(), ' ');
      break;
    }
    case Type::kDate:
      mask_ = "99/99/99";
      buf_ = DateToText(value.day());
      break;
    case Type::kLogical: {
      const std::string& m = picture_.mask();
      bool yes_no = !m.empty() && (m[0] == 'Y' || m[0] == 'y');
      mask_ = yes_no ? 'Y' : 'L';
      buf_ = yes_no ? (value.logical() ? 'Y' : 'N') : (value.logical() ? 'T' : 'F');
      break;
    }
    default: {
      type_ = Type::kCharacter;
      const std::string text = value.is_text() ? value.text() : std::string();
      if (picture_.mask().empty()) {
        // Without a template the field is exactly as long as the text, so an empty text leaves no
        // position to type in.
        mask_.assign(text.size(), 'X');
        buf_ = text;
      } else {
        mask_ = picture_.mask();
        // Position by position through the template; literals show as they stand.
        buf_.assign(mask_.size(), ' ');
        for (size_t i = 0; i < mask_.size(); ++i) {
          buf_[i] = picture_.IsLiteral(i) ? mask_[i] : (i < text.size() ? text[i] : ' ');
        }
        // Through a template of five positions without literals, "ABCDEFG" shows "ABCDE" and
        // leaves "FG" here for ToValue() to append again.
        if (text.size() > mask_.size()) tail_ = text.substr(mask_.size());
      }
      if (picture_.upper()) {
        Cp437UpperInPlace(&buf_);
      }
      break;
    }
  }
  // Taken after the upper-casing, so Undo() restores the upper-cased text, and the case change
  // alone does not count as a change.
  original_ = buf_;
  pos_ = FirstEditable();
  offset_ = 0;
  changed_ = false;
  untouched_ = true;
}

// Any index may be asked about; those outside the template give false, which ends the loop in
// Delete() and refuses typing past the end.
bool GetBuffer::Editable(int i) const {
  if (i < 0 || i >= static_cast<int>(mask_.size())) return false;
  switch (type_) {
    case Type::kNumber:
    case Type::kDate: return IsNumberDigit(mask_[i]);
    case Type::kLogical: return true;
    default: return picture_.mask().empty() || !picture_.IsLiteral(static_cast<size_t>(i));
  }
}

int GetBuffer::FirstEditable() const { return NextEditable(-1); }

int GetBuffer::NextEditable(int from) const {
  for (int i = from + 1; i < static_cast<int>(buf_.size()); ++i) {
    if (Editable(i)) return i;
  }
  return static_cast<int>(buf_.size());
}

int GetBuffer::PrevEditable(int from) const {
  for (int i = std::min(from, static_cast<int>(buf_.size())) - 1; i >= 0; --i) {
    if (Editable(i)) return i;
  }
  return -1;
}

bool GetBuffer::Accept(int i, unsigned char c, unsigned char* put) const {
  *put = c;
  switch (type_) {
    case Type::kNumber: return IsAsciiDigit(c) || c == '-' || c == '+' || c == ' ';
    case Type::kDate: return IsAsciiDigit(c) || c == ' ';
    case Type::kLogical: {
      char u = AsciiUpper(static_cast<char>(c));
      if (u != 'T' && u != 'F' && u != 'Y' && u != 'N') return false;
      bool yes = u == 'T' || u == 'Y';
      *put = mask_[0] == 'Y' ? (yes ? 'Y' : 'N') : (yes ? 'T' : 'F');
      return true;
    }
    default: {
      char stored = 0;
      size_t pos = picture_.mask().empty() ? std::string::npos : static_cast<size_t>(i);
      if (!picture_.AcceptText(pos, static_cast<char>(c), &stored)) return false;
      *put = static_cast<unsigned char>(stored);
      return true;
    }
  }
}

void GetBuffer::ClearAll() {
  for (int i = 0; i < static_cast<int>(buf_.size()); ++i) {
    if (Editable(i)) buf_[i] = ' ';
  }
  pos_ = FirstEditable();
  changed_ = true;
}

GetBuffer::TypeResult GetBuffer::TypeChar(unsigned char c, bool insert) {
  // The first key replaces a number, or a field whose picture asks for it, but only with the
  // cursor still at the start. A point is exempt, because AlignDecimal() needs the digits already
  // there.
  if (untouched_ && (picture_.clear_on_first_key() || type_ == Type::kNumber) && pos_ == FirstEditable() && c != '.') {
    ClearAll();
  }
  untouched_ = false;
  if (type_ == Type::kNumber && (c == '.' || c == ',')) {
    if (c == '.' && mask_.find('.') != std::string::npos) {
      AlignDecimal();
      return TypeResult::kAccepted;
    }
    return TypeResult::kRefused;
  }
  if (pos_ >= static_cast<int>(buf_.size()) || !Editable(pos_)) return TypeResult::kRefused;
  unsigned char put;
  if (!Accept(pos_, c, &put)) return TypeResult::kRefused;
  // Only the unbroken run of editable positions shifts, so nothing crosses a literal. With the
  // cursor on A, "AB " takes an X as "XAB", while "ABC" refuses it because C would be lost. A run
  // of one position is simply overwritten.
  if (insert && type_ != Type::kLogical) {
    // The editable run from the cursor moves right by one position.
    int last = pos_;
    while (NextEditable(last) < static_cast<int>(buf_.size()) && NextEditable(last) == last + 1) ++last;
    if (buf_[last] != ' ' && last != pos_) return TypeResult::kRefused;
    for (int i = last; i > pos_; --i) buf_[i] = buf_[i - 1];
  }
  buf_[pos_] = static_cast<char>(put);
  changed_ = true;
  pos_ = NextEditable(pos_);
  return pos_ >= static_cast<int>(buf_.size()) ? TypeResult::kFilled : TypeResult::kAccepted;
}

// Gathers what stands before the point and writes it back flush right against it, then moves to
// the first decimal. Under "999.99", a 5 typed at index 0 moves to index 2 and the cursor goes to
// index 4.
void GetBuffer::AlignDecimal() {
  size_t point = mask_.find('.');
  std::string digits;
  for (size_t i = 0; i < point; ++i) {
    if (Editable(static_cast<int>(i)) && buf_[i] != ' ') digits.push_back(buf_[i]);
  }
  int k = static_cast<int>(digits.size()) - 1;
  for (int i = static_cast<int>(point) - 1; i >= 0; --i) {
    if (!Editable(i)) continue;
    buf_[i] = k >= 0 ? digits[k--] : ' ';
  }
  changed_ = true;
  pos_ = NextEditable(static_cast<int>(point));
}

void GetBuffer::Left() {
  untouched_ = false;
  int p = PrevEditable(pos_);
  if (p >= 0) pos_ = p;
}

void GetBuffer::Right() {
  untouched_ = false;
  int n = NextEditable(pos_);
  if (n < static_cast<int>(buf_.size())) pos_ = n;
}

void GetBuffer::Home() {
  untouched_ = false;
  pos_ = FirstEditable();
}

// A full field has no free position after its text, so the cursor rests on the last character:
// index 2 for "AB  ", index 3 for "ABCD".
void GetBuffer::End() {
  untouched_ = false;
  int last_filled = -1;
  for (int i = 0; i < static_cast<int>(buf_.size()); ++i) {
    if (Editable(i) && buf_[i] != ' ') last_filled = i;
  }
  if (last_filled < 0) {
    pos_ = FirstEditable();
    return;
  }
  int n = NextEditable(last_filled);
  pos_ = n < static_cast<int>(buf_.size()) ? n : last_filled;
}

void GetBuffer::WordLeft() {
  untouched_ = false;
  // First over the blanks to the left, then back to the start of that word: in "AB CD" from D to
  // C, and from C to A. With no word to the left the cursor stays.
  int p = PrevEditable(pos_);
  while (p >= 0 && buf_[p] == ' ') p = PrevEditable(p);
  while (p >= 0 && PrevEditable(p) >= 0 && buf_[PrevEditable(p)] != ' ') p = PrevEditable(p);
  if (p >= 0) pos_ = p;
}

void GetBuffer::WordRight() {
  untouched_ = false;
  int size = static_cast<int>(buf_.size());
  int p = pos_;
  while (p < size && buf_[p] != ' ') p = NextEditable(p);
  while (p < size && buf_[p] == ' ') p = NextEditable(p);
  if (p < size) pos_ = p;
}

void GetBuffer::Delete() {
  untouched_ = false;
  if (!Editable(pos_) || type_ == Type::kLogical) return;
  int i = pos_;
  // Closes up only as far as the next literal: deleting the 1 of "12/34/56" gives "2 /34/56".
  while (Editable(i + 1)) {
    buf_[i] = buf_[i + 1];
    ++i;
  }
  buf_[i] = ' ';
  changed_ = true;
}

void GetBuffer::Backspace() {
  untouched_ = false;
  // From past the end this is the last editable position, so in a character field Backspace
  // removes the character that filled it.
  int p = PrevEditable(pos_);
  if (p < 0) return;
  pos_ = p;
  Delete();
}

void GetBuffer::ClearToEnd() {
  untouched_ = false;
  for (int i = pos_; i < static_cast<int>(buf_.size()); ++i) {
    if (Editable(i)) buf_[i] = ' ';
  }
  changed_ = true;
}

void GetBuffer::Undo() {
  buf_ = original_;
  pos_ = FirstEditable();
  changed_ = false;
  untouched_ = true;
}

std::optional<Value> GetBuffer::ToValue() const {
  switch (type_) {
    case Type::kNumber: {
      std::string clean;
      for (char c : buf_) {
        if (IsAsciiDigit(c) || c == '.' || c == '-') clean.push_back(c);
      }
      double n = clean.empty() ? 0 : std::strtod(clean.c_str(), nullptr);
      int decimals = 0;
      size_t point = mask_.find('.');
      if (point != std::string::npos) {
        for (size_t i = point + 1; i < mask_.size(); ++i) decimals += Editable(static_cast<int>(i)) ? 1 : 0;
      }
      // A value that came with a width keeps it and its decimals whatever the template; otherwise
      // the template supplies both, 6 and 2 for "999.99".
      if (width_ != Value::kNoWidth) return Value::Number(n, width_, decimals_);
      return Value::Number(n, static_cast<int>(mask_.size()), decimals);
    }
    case Type::kDate: {
      bool any_digit = std::any_of(buf_.begin(), buf_.end(), [](char c) { return IsAsciiDigit(c); });
      if (!any_digit) return Value::BlankDate();
      int32_t day = TextToDate(buf_, current_year_);
      if (day == 0) return std::nullopt;
      return Value::Date(day);
    }
    case Type::kLogical: return Value::Logical(!buf_.empty() && (buf_[0] == 'T' || buf_[0] == 'Y'));
    default: {
      std::string out;
      out = buf_ + tail_;
      return Value::Chars(std::move(out));
    }
  }
}

int GetBuffer::display_width() const {
  int size = static_cast<int>(buf_.size());
  if (picture_.scroll_width() > 0 && picture_.scroll_width() < size) return picture_.scroll_width();
  return size;
}

std::string GetBuffer::Visible() const {
  int width = display_width();
  int size = static_cast<int>(buf_.size());
  if (width >= size) return buf_;
  // The window moves only as far as needed: 5 columns wide at offset 0, it goes to 3 for position
  // 7. In 20 characters a cursor at 20 would ask for 16, which the clamp holds to 15.
  if (pos_ < offset_) offset_ = pos_;
  if (pos_ >= offset_ + width) offset_ = pos_ - width + 1;
  offset_ = std::clamp(offset_, 0, size - width);
  return buf_.substr(offset_, width);
}

int GetBuffer::cursor_offset() const {
  Visible();  // brings the window over the cursor
  int width = display_width();
  // With the cursor past the end this is the width itself, one column right of the window; a field
  // that does not scroll ignores the offset.
  return std::min(pos_ - (width < static_cast<int>(buf_.size()) ? offset_ : 0), width);
}

}  // namespace hal
