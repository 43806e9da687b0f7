/*
 * Runs tables of pictures through the three uses of a picture: Transform turns a value into text,
 * PictureDisplayWidth tells how many columns it takes, and Picture.AcceptText judges one typed
 * character at one position. All work from the same split of a picture into functions after an @
 * and a template, which is tested on its own through the Picture accessors. Text outside ASCII is
 * in code page 437, so capitals follow that page and not the C locale.
 */
#include "runtime/lang/picture_format.h"

#include <gtest/gtest.h>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "tests/support/builtin_call.h"

namespace hal {
namespace {

// Literals such as "\x81" "ber" are split on purpose: a hex escape takes in all hex digits that
// follow, and b and e would be read as part of it.
TEST(PictureFormat, ShowsValuesThroughThePicturesInUse) {
  const Value date = Value::Date(DayNumber(2026, 3, 7));
  // clang-format off
  struct Case {
    Value v;
    const char* picture;
    const char* text;
  } cases[] = {
      // Amounts in form letters and record numbers in the table view.
      {Value::Number(1234.5, Value::kNoWidth, 1), "999,999,999,999.99", "          1,234.50"},
      {Value::Number(123456789012.345, Value::kNoWidth, 3), "999,999,999,999.99", "123,456,789,012.35"},
      {Value::Number(0.5, Value::kNoWidth, 1), "999,999,999,999.99", "              0.50"},
      {Value::Number(-1234.5, Value::kNoWidth, 1), "999,999,999,999.99", "         -1,234.50"},
      {Value::Number(12), "9,999,999,999", "           12"},
      {Value::Number(1234567), "9,999,999,999", "    1,234,567"},
      {Value::Number(-123), "9,999", " -123"},  // the sign takes the separator's place
      {Value::Number(12345678901.0), "9,999,999,999", "*************"},
      {Value::Number(5), "99", " 5"},
      {Value::Number(0), "99", " 0"},
      {Value::Number(100), "99", "**"},
      {Value::Number(-5), "99", "-5"},
      {Value::Number(-10), "99", "**"},
      {Value::Number(7), "@K 999999999", "        7"},
      {Value::Number(12.5, 8, 2), "99999.99", "   12.50"},
      {Value::Number(0.5, Value::kNoWidth, 1), ".99", ".50"},
      {Value::Number(42), "$999", "$ 42"},
      {Value::Number(42), "", "        42"},
      {Value::Number(42), "@B", "42        "},
      {Value::Number(0), "@Z 999", "   "},
      // Text.
      {Value::Chars("smith"), "@!", "SMITH"},
      {Value::Chars("o'neil   "), "!xxxxxxxx", "O'neil   "},
      {Value::Chars("abc"), "!!!!!!", "ABC   "},
      {Value::Chars("(555) 123-4567"), "(###) ###-####", "(555) 123-4567"},
      {Value::Chars("              "), "(###) ###-####", "(   )    -    "},
      {Value::Chars("10:30"), "##:##", "10:30"},
      {Value::Chars("abcdefghij"), "XXX", "abc"},  // the template sets the width
      {Value::Chars("a long text for a small field"), "@KS10", "a long tex"},
      {Value::Chars("mixed Case"), "@S65", "mixed Case"},
      {Value::Chars("report.txt"), "@N", "report.txt"},
      {Value::Memo("memo"), "@!", "MEMO"},
      {Value::Chars("\x81" "ber"), "@!", "\x9A" "BER"},  // the CP437 capital
      {Value::Chars("\x82" "\x85" "x"), "!!!", "\x90" "\x85" "X"},  // e-acute has one, a-grave none
      // Dates and logicals.
      {date, "@D", "03/07/26"},
      {date, "", "03/07/26"},
      {Value::BlankDate(), "@D", "  /  /  "},
      {Value::Logical(true), "Y", "Y"},
      {Value::Logical(false), "Y", "N"},
      {Value::Logical(true), "L", "T"},
      {Value::Logical(false), "", "F"},
      {Value(), "@!", ""},
      {Value::Nil(), "", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A number fills its template exactly or turns into asterisks of the same width, so columns
    // stay aligned. -5 fits 99, but -10 needs three places and gives two asterisks. The picture is
    // added to the message because the loop hides which row failed.
    EXPECT_EQ(Transform(c.v, c.picture), c.text) << "picture \"" << c.picture << "\"";
  }
  // A number wider than the template overflows to asterisks of its width.
  EXPECT_EQ(Transform(Value::Number(1234567890123.456), "999,999,999,999.99"), "******************");
}

TEST(PictureFormat, ArraysAreATypeMismatch) {
  // EXPECT_THROW cannot look inside the fault, so it is caught by hand. FAIL covers the case where
  // nothing is thrown.
  try {
    Transform(Value::NewArray(2), "@!");
    FAIL() << "no fault";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kTypeMismatch);
    // The text names the function an expression would have called, even though the test calls
    // Transform directly.
    EXPECT_NE(f.description().find("TRANSFORM"), std::string::npos);
  }
}

TEST(PictureFormat, ParsesFunctionsAndTemplate) {
  Picture p("@KS30");
  EXPECT_TRUE(p.clear_on_first_key());
  EXPECT_EQ(p.scroll_width(), 30);
  // Everything here belongs to the functions, so no template is left. In the next picture the
  // blank ends the functions and the rest becomes the mask.
  EXPECT_EQ(p.mask(), "");
  Picture q("@K 999999999");
  EXPECT_TRUE(q.clear_on_first_key());
  EXPECT_EQ(q.mask(), "999999999");
  Picture r("@!");
  EXPECT_TRUE(r.upper());
  EXPECT_FALSE(r.date());
  EXPECT_TRUE(Picture("@D").date());
  EXPECT_TRUE(Picture("@N").file_name());
  EXPECT_EQ(Picture("(###) ###-####").mask(), "(###) ###-####");
  // Eleven nines do not fit a 32-bit int, so the width must be limited while the digits are read,
  // not after.
  EXPECT_EQ(Picture("@S99999999999").scroll_width(), 1024);  // held, never overflows
}

TEST(PictureFormat, DisplayWidths) {
  struct Case {
    const char* picture;
    Value v;
    int width;
  } cases[] = {
      {"@S65", Value::Chars(std::string(80, 'x')), 65},
      {"@KS30", Value::Chars(std::string(30, 'x')), 30},
      {"@S65", Value::Chars("short"), 5},
      {"(###) ###-####", Value::Chars(std::string(14, ' ')), 14},
      {"@!", Value::Chars("abcdefg"), 7},
      {"", Value::Chars("abc"), 3},
      {"9,999,999,999", Value::Number(1), 13},
      {"", Value::Number(1), 10},
      {"", Value::Number(1, 8, 2), 8},
      {"@D", Value::Date(DayNumber(2026, 1, 1)), 8},
      {"Y", Value::Logical(true), 1},
  };
  // A scroll width is only an upper limit: 80 characters under @S65 take 65 columns, but a text of
  // 5 takes 5. A template gives its own length, literals included, and without either the value's
  // standard width counts: 10 for a plain number, 8 for one declared as 8 with 2 decimals.
  for (const Case& c : cases) EXPECT_EQ(PictureDisplayWidth(c.picture, c.v), c.width) << c.picture;
}

TEST(PictureFormat, InputRulesPerPosition) {
  struct Case {
    const char* picture;
    // Counts places in the whole template, literals included, so the first digit of the phone
    // number is at 1.
    size_t pos;
    char typed;
    bool accepted;
    // Read only for accepted characters; the rows that are refused carry 0 as a filler.
    char stored;
  } cases[] = {
      {"(###) ###-####", 1, '5', true, '5'},
      {"(###) ###-####", 1, 'a', false, 0},
      {"(###) ###-####", 0, '5', false, 0},  // the literal "("
      {"!xxxx", 0, 'q', true, 'Q'},
      {"!xxxx", 1, 'q', true, 'q'},
      {"@!", 3, 'q', true, 'Q'},
      {"!xxxx", 0, '\x81', true, '\x9A'},  // u-umlaut
      {"!xxxx", 1, '\x81', true, '\x81'},
      {"@!", 0, '\xA4', true, '\xA5'},  // n-tilde
      {"@!", 0, '\x83', true, '\x83'},  // a-circumflex: no capital in the code page
      {"99", 0, '-', false, 0},
      {"#####", 2, ' ', true, ' '},
      {"AAA", 0, '1', false, 0},
      {"NNN", 0, '1', true, '1'},
      {"Y", 0, 'y', true, 'Y'},
      {"Y", 0, 't', false, 0},
      {"L", 0, 't', true, 'T'},
      {"@N", 0, 'a', true, 'a'},
      {"@N", 0, '.', true, '.'},
      {"@N", 0, ' ', false, 0},
      {"@N", 0, '*', false, 0},
      {"@N", 0, '|', false, 0},
      {"@N", 0, ';', false, 0},
      {"", 5, '~', true, '~'},
  };
  for (const Case& c : cases) {
    char stored = 0;
    // Accepting may also change the character: ! stores the capital, as do Y and L. A function
    // such as @! holds at every position, while a ! in the template rules only its own place.
    // Input is stricter than display: 99 refuses a typed minus although Transform shows -5 through
    // it.
    EXPECT_EQ(Picture(c.picture).AcceptText(c.pos, c.typed, &stored), c.accepted)
        << c.picture << " pos " << c.pos << " '" << c.typed << "'";
    if (c.accepted) {
      EXPECT_EQ(stored, c.stored) << c.picture;
    }
  }
  Picture phone("(###) ###-####");
  EXPECT_TRUE(phone.IsLiteral(0));
  EXPECT_FALSE(phone.IsLiteral(1));
  // Position 5 is the blank after the closing bracket; it counts as a literal like the brackets
  // themselves.
  EXPECT_TRUE(phone.IsLiteral(5));
  // Beyond the end of the template there is no literal, and asking is allowed.
  EXPECT_FALSE(phone.IsLiteral(40));
}

TEST(PictureFormat, TransformBuiltin) {
  Runtime rt;
  EXPECT_EQ(CallBuiltin(rt, "TRANSFORM", {Value::Number(3), Value::Chars("99")}), Value::Chars(" 3"));
  // The picture must be text. A number in its place is a fault and is not converted.
  EXPECT_THROW(CallBuiltin(rt, "TRANSFORM", {Value::Number(3), Value::Number(99)}), RuntimeFault);
}

}  // namespace
}  // namespace hal
