/*
 * Parses a picture string into flags, a scroll width and a template, and applies them to values.
 * The constructor sets these fields and the const methods only read them, so one Picture can serve
 * many values. Format() picks a formatter by the value's type and cuts the result to the scroll
 * width last. Numbers take their rounded digits from RoundToDigits() when the template has digit
 * positions, otherwise the standard text form. DisplayWidth(), IsLiteral() and AcceptText() read
 * the same template, so their rules have to stay in step with the formatters.
 */
#include "runtime/lang/picture_format.h"

#include <algorithm>
#include <cstring>

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/lang/number_format.h"

namespace hal {

namespace {

constexpr int kMaxScrollWidth = 1024;

bool IsDigitPosition(char c) { return c == '9' || c == '#'; }

// Template characters of a text picture; everything else is a literal.
bool IsTextTemplateChar(char c) { return std::strchr("9#Xx!ANLY", c) != nullptr && c != '\0'; }

// Characters a file-name field (@N) accepts.
bool IsFileNameChar(char c) {
  if (IsAsciiLetter(c) || IsAsciiDigit(c)) return true;
  // strchr() also finds the terminating NUL, so a NUL has to be ruled out first.
  return c != '\0' && std::strchr("._-$~!#%&@^'(){}/\\:", c) != nullptr;
}

}  // namespace

Picture::Picture(std::string_view text) {
  // Without a leading "@" the whole text is the template, blanks included.
  if (text.empty() || text[0] != '@') {
    mask_.assign(text);
    return;
  }
  size_t i = 1;
  while (i < text.size() && text[i] != ' ') {
    char c = AsciiUpper(text[i++]);
    switch (c) {
      case '!': upper_ = true; break;
      case 'D': date_ = true; break;
      case 'K': clear_on_first_key_ = true; break;
      case 'N': file_name_ = true; break;
      case 'B': left_justify_ = true; break;
      case 'Z': blank_zero_ = true; break;
      case 'S': {
        int width = 0;
        while (i < text.size() && IsAsciiDigit(text[i])) {
          // Capping at each digit keeps the product small however many digits follow: "@S5000"
          // goes 5, 50, 500, then 1024.
          width = std::min(kMaxScrollWidth, width * 10 + (text[i] - '0'));
          ++i;
        }
        // "@S" with no digits leaves 0, which Format() and DisplayWidth() take as no limit.
        scroll_width_ = width;
        break;
      }
      default: break;  // functions that do not concern this program
    }
  }
  if (i < text.size()) mask_.assign(text.substr(i + 1));  // drop the blank
}

std::string Picture::Format(const Value& value) const {
  std::string out;
  switch (value.type()) {
    case Type::kCharacter:
    case Type::kMemo: out = FormatText(value.text()); break;
    case Type::kNumber: out = FormatNumber(value); break;
    case Type::kDate: out = DateToText(value.day()); break;
    case Type::kLogical: out = FormatLogical(value.logical()); break;
    case Type::kUnset:
    case Type::kNil: break;
    case Type::kArray: throw RuntimeFault(FaultKind::kTypeMismatch, "Type mismatch in TRANSFORM(), argument 1");
  }
  if (scroll_width_ > 0 && out.size() > static_cast<size_t>(scroll_width_)) out.resize(scroll_width_);
  return out;
}

std::string Picture::FormatText(std::string_view text) const {
  if (mask_.empty()) {
    std::string out(text);
    if (upper_) {
      Cp437UpperInPlace(&out);
    }
    return out;
  }
  // The result has the template's length: "ab" through "!!!!" gives "AB" and two blanks. Text and
  // template advance together, so a literal hides the text's character at its position instead of
  // shifting it.
  std::string out(mask_.size(), ' ');
  for (size_t i = 0; i < mask_.size(); ++i) {
    char m = mask_[i];
    char c = i < text.size() ? text[i] : ' ';
    if (!IsTextTemplateChar(m)) {
      out[i] = m;
    } else {
      out[i] = (m == '!' || upper_) ? Cp437Upper(c) : c;
    }
  }
  return out;
}

std::string Picture::FormatLogical(bool b) const {
  // Only the template's first character counts, in either case, and the result is one character
  // however long the template is.
  if (!mask_.empty() && AsciiUpper(mask_[0]) == 'Y') return b ? "Y" : "N";
  return b ? "T" : "F";
}

std::string Picture::FormatNumber(const Value& value) const {
  bool has_digit_positions = std::any_of(mask_.begin(), mask_.end(), IsDigitPosition);
  std::string out = has_digit_positions ? FormatNumberTemplate(value.number()) : NumberToText(value);
  // An overflow result holds no digit other than 0 and would pass for zero, so asterisks are kept.
  // The test reads the shown digits, so 0.004 through "@Z 9.99" becomes four blanks.
  if (blank_zero_ && out.find('*') == std::string::npos) {
    bool zero = true;
    for (char c : out) {
      if (IsAsciiDigit(c) && c != '0') zero = false;
    }
    if (zero) return std::string(out.size(), ' ');
  }
  if (left_justify_) {
    size_t first = out.find_first_not_of(' ');
    // The leading blanks move to the end, which keeps the width.
    if (first != std::string::npos && first > 0) out = out.substr(first) + std::string(first, ' ');
  }
  return out;
}

std::string Picture::FormatNumberTemplate(double n) const {
  // With no point in the template this is its length, so all digit positions belong to the integer
  // part.
  const size_t point = std::min(mask_.find('.'), mask_.size());
  size_t int_positions = 0, decimals = 0;
  for (size_t i = 0; i < mask_.size(); ++i) {
    if (IsDigitPosition(mask_[i])) ++(i < point ? int_positions : decimals);
  }
  const std::string overflow(mask_.size(), '*');
  RoundedDigits d = RoundToDigits(n, static_cast<int>(decimals));
  if (!d.ok) return overflow;
  std::string digits = d.integer;
  if (digits == "0" && int_positions == 0) digits.clear();  // ".99" shows 0.5 as ".50"
  // The sign needs a digit position of its own: -12 overflows "99" but fits "999". This check also
  // ensures that the loop below finds room for each digit and the sign.
  if (digits.size() + (d.negative ? 1 : 0) > int_positions) return overflow;

  std::string out = mask_;
  // Integer part, right to left: digits, then the sign next to the first
  // digit, then blanks; a separator shows only between digits.
  size_t left = digits.size();
  bool sign_pending = d.negative;
  for (size_t pos = point; pos-- > 0;) {
    char m = mask_[pos];
    if (IsDigitPosition(m) || m == ',') {
      if (IsDigitPosition(m) && left > 0) {
        out[pos] = digits[--left];
      } else if (m == ',' && left > 0) {
        out[pos] = ',';
      } else if (sign_pending) {
        // The sign may land on a separator: -123.456 through "9,999.99" fills 3, 2, 1 from the
        // right, puts "-" over the comma and gives " -123.46".
        out[pos] = '-';
        sign_pending = false;
      } else {
        out[pos] = ' ';
      }
    }
  }
  // Fraction part, left to right.
  size_t next = 0;
  for (size_t pos = point + 1; pos < mask_.size(); ++pos) {
    // RoundToDigits() was asked for as many decimals as there are digit positions here, so the
    // index stays in range.
    if (IsDigitPosition(mask_[pos])) out[pos] = d.fraction[next++];
  }
  return out;
}

int Picture::DisplayWidth(const Value& value) const {
  int natural = 0;
  switch (value.type()) {
    case Type::kCharacter:
    case Type::kMemo: natural = static_cast<int>(mask_.empty() ? value.text().size() : mask_.size()); break;
    case Type::kNumber:
      // This must be the same test that FormatNumber() uses to choose the template, or the width
      // would not match the text.
      natural = std::any_of(mask_.begin(), mask_.end(), IsDigitPosition) ? static_cast<int>(mask_.size())
                                                                         : StandardNumberWidth(value);
      break;
    case Type::kDate: natural = 8; break;
    case Type::kLogical: natural = 1; break;
    default: break;
  }
  if (scroll_width_ > 0) return std::min(scroll_width_, natural);
  return natural;
}

// Point and comma are literals here, as they have a meaning only in number templates.
bool Picture::IsLiteral(size_t pos) const { return pos < mask_.size() && !IsTextTemplateChar(mask_[pos]); }

bool Picture::AcceptText(size_t pos, char typed, char* stored) const {
  // Tested on the character as typed and before the template, so "@N" refuses a blank even where
  // "#" would take it.
  if (file_name_ && !IsFileNameChar(typed)) return false;
  char c = upper_ ? Cp437Upper(typed) : typed;
  // Past the end of the template, or without one, there is no further check.
  if (pos < mask_.size()) {
    switch (mask_[pos]) {
      case '9':
        if (!IsAsciiDigit(c)) return false;
        break;
      case '#':
        if (!IsAsciiDigit(c) && c != ' ' && c != '+' && c != '-') return false;
        break;
      case 'A':
        if (!IsAsciiLetter(c)) return false;
        break;
      case 'N':
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c)) return false;
        break;
      case '!': c = Cp437Upper(c); break;
      case 'L':
        // The upper-case form is what gets stored: "t" is kept as "T".
        c = AsciiUpper(c);
        if (std::strchr("TFYN", c) == nullptr || c == '\0') return false;
        break;
      case 'Y':
        c = AsciiUpper(c);
        if (c != 'Y' && c != 'N') return false;
        break;
      case 'X':
      case 'x': break;
      default: return false;  // a literal position takes no input
    }
  }
  *stored = c;
  return true;
}

std::string Transform(const Value& value, std::string_view picture) { return Picture(picture).Format(value); }

int PictureDisplayWidth(std::string_view picture, const Value& value) { return Picture(picture).DisplayWidth(value); }

}  // namespace hal
