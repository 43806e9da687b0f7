// Picture strings: how @ SAY, GET fields, the table browser and printed
// lists show a value, and what a GET field accepts at each position.
//
// A picture is an optional function part and an optional template. The
// function part starts with "@" and runs to the first blank (which is
// dropped) or to the end: "@!", "@KS30", "@K 999999999". Functions:
//   !     upper-case every letter (ASCII letters only)
//   D     show a date as MM/DD/YY (dates show so anyway)
//   K     a GET field is cleared by the first key typed; no effect on output
//   S<n>  the value scrolls inside n columns (the display width is n)
//   N     a file-name field: input takes only characters that may appear in
//         a file name (letters, digits and . _ - $ ~ ! # % & @ ^ ' ( ) { }
//         and the path characters / \ :); blanks and wildcard or shell
//         characters are refused. No effect on output.
//   B     numbers are shown left-aligned
//   Z     a zero number is shown as blanks
// Unknown function letters are ignored.
//
// Template characters:
//   9 #   a digit (a number's digit positions; for text any character shows)
//   X x   any character
//   !     any character, upper-cased
//   A     a letter;  N  a letter or digit
//   L     a logical as T/F;  Y  a logical as Y/N
//   . ,   in numbers: the decimal point and a thousands separator; a
//         separator with no digit to its left shows as a blank
// Any other template character is a literal: it is shown as it stands and,
// in text, occupies its position (the value's character at that position is
// the literal already, as GET stores literals in the variable). A text value
// shows position by position through the template and is cut to its length.
// A number that does not fit its template shows as asterisks of the width.
#ifndef HALDOR_RUNTIME_LANG_PICTURE_FORMAT_H_
#define HALDOR_RUNTIME_LANG_PICTURE_FORMAT_H_

#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

class Picture {
 public:
  // Parses a picture text; any text is accepted (unknown parts are ignored).
  explicit Picture(std::string_view text);

  Picture(const Picture&) = default;
  Picture& operator=(const Picture&) = default;

  // The function flags.
  bool upper() const { return upper_; }
  bool date() const { return date_; }
  bool clear_on_first_key() const { return clear_on_first_key_; }
  bool file_name() const { return file_name_; }
  bool left_justify() const { return left_justify_; }
  bool blank_zero() const { return blank_zero_; }
  // The "@S" width, 0 when the picture has none.
  int scroll_width() const { return scroll_width_; }

  // The template part ("" when the picture has only functions).
  const std::string& mask() const { return mask_; }

  // The value shown through this picture (TRANSFORM). Text and memo values
  // follow the template position by position; numbers fill the template's
  // digit positions (or the standard STR() form without a template); dates
  // show as MM/DD/YY; logicals as T/F, or Y/N under a "Y" template; NIL and
  // unset values as "". Arrays throw RuntimeFault kTypeMismatch. "@S<n>"
  // cuts the result to n columns.
  std::string Format(const Value& value) const;

  // Columns the value takes on screen through this picture: the "@S" width
  // when set (at most the natural width), else the template's length, else
  // the width of the value's own form (text length, STR() width, 8 for a
  // date, 1 for a logical).
  int DisplayWidth(const Value& value) const;

  // True when position `pos` (0-based) of the template is a literal that a
  // GET field skips and keeps. Positions beyond the template are not.
  bool IsLiteral(size_t pos) const;

  // Input check for a character typed at position `pos` (0-based) of a text
  // field: returns false when the position refuses it, otherwise stores the
  // character to keep (upper-cased where "!" or "@!" asks) in `*stored`.
  bool AcceptText(size_t pos, char typed, char* stored) const;

 private:
  std::string FormatText(std::string_view text) const;
  std::string FormatNumber(const Value& value) const;
  std::string FormatNumberTemplate(double n) const;
  std::string FormatLogical(bool b) const;

  bool upper_ = false;
  bool date_ = false;
  bool clear_on_first_key_ = false;
  bool file_name_ = false;
  bool left_justify_ = false;
  bool blank_zero_ = false;
  int scroll_width_ = 0;
  std::string mask_;
};

// TRANSFORM(value, picture): Picture(picture).Format(value).
std::string Transform(const Value& value, std::string_view picture);

// The display width of `value` through `picture` (Picture::DisplayWidth).
int PictureDisplayWidth(std::string_view picture, const Value& value);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_PICTURE_FORMAT_H_
