/*
 * Turns values into display text. Picture::Parse splits a clause into flags and a mask, and
 * FormatWithPicture then picks a path by the value's type: text is merged with the mask character
 * by character, a number goes to FormatNumberMask when there is a mask and otherwise through
 * NumberShape to FormatNumber, and dates and logicals take short fixed forms. IsEditable decides
 * which mask characters are filled from the text. A number too large for its columns comes out as
 * asterisks, not with digits cut off.
 */
#include "runtime/get_picture.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/date.h"

namespace hal {

namespace {

// The cast matters because toupper is undefined for negative char values.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The number of columns and decimals a number's standard form takes.
void NumberShape(const Value& v, int default_decimals, int* width, int* decimals) {
  *decimals = v.decimals() >= 0 ? v.decimals() : default_decimals;
  // Without a positive width, ten columns are taken plus the point and the decimals, so 2 decimals
  // give 13.
  if (v.width() != Value::kNoWidth && v.width() > 0) {
    *width = v.width();
  } else {
    *width = 10 + (*decimals > 0 ? *decimals + 1 : 0);
  }
}

// The absolute value is printed first and then laid into the mask, the minus sign using up a digit
// place: -1.5 in "999.99" gives " -1.50".
std::string FormatNumberMask(double n, std::string_view mask) {
  size_t point = mask.find('.');
  int decimals = 0;
  if (point != std::string_view::npos) {
    for (size_t i = point + 1; i < mask.size(); ++i) {
      if (mask[i] == '9' || mask[i] == '#') ++decimals;
    }
  }
  int int_digits = 0;
  for (size_t i = 0; i < (point == std::string_view::npos ? mask.size() : point); ++i) {
    // '*' and '$' also hold digits before the point, so "$99" has room for three characters, sign
    // included.
    if (mask[i] == '9' || mask[i] == '#' || mask[i] == '*' || mask[i] == '$') ++int_digits;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(n));
  std::string digits = buf;
  std::string int_part = digits.substr(0, digits.find('.'));
  std::string frac_part = decimals > 0 ? digits.substr(digits.find('.') + 1) : "";
  // The sign is judged on the rounded text, so -0.001 at two decimals shows 0.00 without a minus.
  bool negative = n < 0 && std::strtod(buf, nullptr) != 0;
  std::string sign_int = (negative ? "-" : "") + int_part;
  // 1234 in "999" gives "***"; '$' and literals of the mask stay as they are.
  if (static_cast<int>(sign_int.size()) > int_digits) {
    std::string out(mask);
    for (char& c : out) {
      if (c == '9' || c == '#' || c == '.' || c == ',') c = '*';
    }
    return out;
  }
  std::string out(mask);
  // Integer digits fill from the decimal point leftwards.
  int k = static_cast<int>(sign_int.size()) - 1;
  for (int i = static_cast<int>(point == std::string_view::npos ? mask.size() : point) - 1; i >= 0; --i) {
    char m = mask[i];
    if (m == '9' || m == '#' || m == '*' || m == '$') {
      if (k >= 0) {
        out[i] = sign_int[k--];
      } else {
        // Places left over keep '*' or '$' and blank the rest: 7 gives "***7" in "***9" and "$  7"
        // in "$999".
        out[i] = m == '*' ? '*' : m == '$' ? '$' : ' ';
      }
    } else if (m == ',') {
      // A separator shows only between digits.
      out[i] = (k >= 0 && sign_int[k] != '-') ? ',' : ' ';
    }
  }
  if (point != std::string_view::npos) {
    size_t f = 0;
    for (size_t i = point + 1; i < mask.size(); ++i) {
      if (mask[i] == '9' || mask[i] == '#') out[i] = f < frac_part.size() ? frac_part[f++] : '0';
    }
  }
  return out;
}

}  // namespace

Picture Picture::Parse(std::string_view text) {
  Picture p;
  if (!text.empty() && text[0] == '@') {
    size_t end = text.find(' ');
    // In "@K! 999" the blank is at index 3, so the two letters "K!" are functions and "999" is the
    // mask. Only the first blank separates; later ones belong to the mask.
    std::string_view functions = text.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    for (size_t i = 0; i < functions.size(); ++i) {
      char c = Upper(functions[i]);
      switch (c) {
        case '!': p.upper_all = true; break;
        case 'D': p.date = true; break;
        case 'K': p.clear_on_type = true; break;
        case 'R': p.keep_literals_out = true; break;
        case 'S': {
          int width = 0;
          while (i + 1 < functions.size() && std::isdigit(static_cast<unsigned char>(functions[i + 1]))) {
            // Digits beyond the cap are consumed but not added, which holds the width below 100000
            // and keeps the int from overflowing.
            if (width < 10000) width = width * 10 + (functions[i + 1] - '0');
            ++i;
          }
          p.scroll_width = width;
          break;
        }
        default: break;  // "N" and letters we do not know change nothing
      }
    }
    if (end != std::string_view::npos) p.mask = std::string(text.substr(end + 1));
  } else {
    p.mask = std::string(text);
  }
  return p;
}

bool Picture::IsEditable(char m, Type type) {
  switch (type) {
    case Type::kNumber:
      return m == '9' || m == '#' || m == '*' || m == '$';
    case Type::kLogical:
      return m == 'L' || m == 'l' || m == 'Y' || m == 'y' || m == 'X' || m == 'x' || m == '!';
    case Type::kDate:
      return m == '9' || m == '#';
    default:
      return m == '9' || m == '#' || m == 'X' || m == 'x' || m == 'A' || m == 'a' || m == 'N' || m == 'n' ||
             m == '!' || m == 'L' || m == 'l' || m == 'Y' || m == 'y';
  }
}

std::string FormatNumber(double n, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (width <= 0) width = 10;
  char buf[400];
  // Below 1e300 the digits, sign, point and at most 30 decimals fit the buffer; infinities and NaN
  // get asterisks too.
  if (!std::isfinite(n) || std::fabs(n) >= 1e300) return std::string(width, '*');
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals > 30 ? 30 : decimals, n);
  std::string out = buf;
  if (static_cast<int>(out.size()) > width) return std::string(width, '*');
  return out;
}

std::string FormatWithPicture(const Value& value, const Picture& picture, int default_decimals) {
  std::string out;
  switch (value.type()) {
    case Type::kCharacter:
    case Type::kMemo: {
      const std::string& text = value.text();
      if (picture.mask.empty()) {
        out = text;
      } else if (picture.keep_literals_out) {
        // The text holds no literals here, so k advances only on editable places: "555123" in
        // "(999) 999" shows "(555) 123".
        size_t k = 0;
        for (char m : picture.mask) {
          if (Picture::IsEditable(m, Type::kCharacter)) {
            char c = k < text.size() ? text[k] : ' ';
            ++k;
            out.push_back(m == '!' ? Upper(c) : c);
          } else {
            out.push_back(m);
          }
        }
      } else {
        // The text holds the literals too, so text and mask share one index. Text beyond the mask
        // is dropped, and short text is filled with blanks.
        for (size_t i = 0; i < picture.mask.size(); ++i) {
          char m = picture.mask[i];
          char c = i < text.size() ? text[i] : ' ';
          if (Picture::IsEditable(m, Type::kCharacter)) {
            out.push_back(m == '!' ? Upper(c) : c);
          } else {
            out.push_back(m);
          }
        }
      }
      if (picture.upper_all) {
        for (char& c : out) c = Upper(c);
      }
      return out;
    }
    case Type::kNumber: {
      // A mask alone sets the shape; the value's own width and decimals are not used.
      if (!picture.mask.empty()) return FormatNumberMask(value.number(), picture.mask);
      int width, decimals;
      NumberShape(value, default_decimals, &width, &decimals);
      return FormatNumber(value.number(), width, decimals);
    }
    case Type::kDate:
      return DateToText(value.day());
    case Type::kLogical: {
      bool yes_no = !picture.mask.empty() && (picture.mask[0] == 'Y' || picture.mask[0] == 'y');
      return yes_no ? (value.logical() ? "Y" : "N") : (value.logical() ? "T" : "F");
    }
    case Type::kNil:
      return "NIL";
    default:
      return "";
  }
}

}  // namespace hal
