// PICTURE clauses of SAY and GET: an optional function part ("@" followed
// by letters, ended by a blank) and a template of mask characters.
//
// Functions: "!" upper-cases the whole value, "D" shows a date as MM/DD/YY,
// "K" makes the first typed character clear the field, "S<n>" scrolls the
// field within n columns, "R" keeps template literals out of the stored
// value, "N" is accepted and has no effect. Template characters: "9" and "#"
// digits (in numbers also sign, "#" a blank too), "X"/"x" any character, "A"
// letters, "N" letters and digits, "!" any character upper-cased, "L" and "Y"
// logicals (T/F, Y/N), "." the decimal point and "," a separator of numbers;
// anything else is a literal that is shown, and stored with the value.
#ifndef HALDOR_RUNTIME_GET_PICTURE_H_
#define HALDOR_RUNTIME_GET_PICTURE_H_

#include <string>
#include <string_view>

#include "runtime/value.h"

namespace hal {

struct Picture {
  bool upper_all = false;      // @!
  bool date = false;           // @D
  bool clear_on_type = false;  // @K
  bool keep_literals_out = false;  // @R
  int scroll_width = 0;        // @S<n>; 0 = no scrolling
  std::string mask;            // the template, "" for none

  // Reads a PICTURE text; never fails (unknown function letters are ignored).
  static Picture Parse(std::string_view text);

  // Whether template character `m` takes typed input in a value of `type`.
  static bool IsEditable(char m, Type type);
};

// The text SAY shows for a value: formatted through the picture when one is
// given, else in the value's standard form (numbers right-aligned in their
// width, ten columns when none is known; dates MM/DD/YY; logicals "T"/"F").
// `default_decimals` applies to numbers whose decimals are not known.
std::string FormatWithPicture(const Value& value, const Picture& picture, int default_decimals = 2);

// A number as STR() shows it: right-aligned in `width` columns with
// `decimals` places, asterisks when it does not fit.
std::string FormatNumber(double n, int width, int decimals);

}  // namespace hal

#endif  // HALDOR_RUNTIME_GET_PICTURE_H_
