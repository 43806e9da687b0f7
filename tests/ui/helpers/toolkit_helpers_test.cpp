/*
 * Checks the small text, array, date, random-number, colour and file helpers, first by calling
 * them directly and then through the function registry. Most direct tests run a table of inputs
 * and expected results, with the edge cases as rows of their own. A fixed clock makes the random
 * draws repeatable, because the first draw takes its seed from the clock and later ones continue
 * from the XRNDSEED variable. The registry tests register the functions in a fresh run time, look
 * them up by name and pass loosely typed values, so they also cover argument conversion and the
 * kind of fault raised.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/date.h"
#include "runtime/core/date_words.h"
#include "runtime/core/delimited_field.h"
#include "runtime/core/fault.h"
#include "runtime/core/fixed_width.h"
#include "runtime/core/text_utils.h"
#include "runtime/core/wildcard.h"
#include "runtime/lang/array_measures.h"
#include "runtime/lang/file_info.h"
#include "runtime/lang/function_registry.h"
#include "runtime/lang/is_one_of.h"
#include "runtime/lang/value_text.h"
#include "runtime/output/random_name.h"
#include "runtime/runtime.h"
#include "ui/helpers/color_attribute.h"
#include "ui/helpers/toolkit_functions.h"

namespace hal::ui {
namespace {

// A scratch directory removed with its files at the end of the test.
class ScratchDir {
 public:
  // mkdtemp overwrites the X's in place, so the name must be a writable array and not a pointer to
  // a literal. The result points into that array and is copied into path_ before the array goes
  // away.
  ScratchDir() {
    char name[] = "/tmp/toolkit_helpers_XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~ScratchDir() {
    // The overload with an error code does not report a failed removal by throwing, which would
    // end the program if it happened in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would share the directory, and the first of the two to be destroyed would delete it
  // under the other.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Touch(const std::string& name, const std::string& contents = "") const {
    // The stream is a temporary, closed at the end of this statement, so the contents are written
    // before the name is returned. Binary mode keeps bytes such as "\r\n" as given.
    std::ofstream(File(name), std::ios::binary) << contents;
    return File(name);
  }

 private:
  std::string path_;
};

// A run time whose clock reads `seconds` after midnight on 30 Sep 1990.
std::unique_ptr<Runtime> RuntimeAt(double seconds) {
  auto rt = std::make_unique<Runtime>();
  rt->set_clock(std::make_unique<FixedClock>(DayNumber(1990, 9, 30), seconds));
  return rt;
}

// Builds an array in which only the listed elements are assigned; the rest stay unassigned, which
// is what the counting tests depend on. Indexes start at 1.
Value ArrayOf(size_t length, const std::vector<std::pair<size_t, Value>>& assigned) {
  Value array = Value::NewArray(length);
  for (const auto& [index, value] : assigned) array.array().at(index) = value;
  return array;
}

// A field that is empty and one that does not exist both give "", so callers cannot tell them
// apart: "a,,b" has an empty field 2, "a,b" has no field 3. An empty delimiter makes the whole
// text field 1.
TEST(DelimitedField, NumbersFieldsFromOne) {
  // clang-format off
  struct Case {
    const char* text;
    const char* delimiter;
    int64_t n;
    const char* want;
  } cases[] = {
      {"W+/B,N/W", ",", 2, "N/W"},
      {"W+/B,N/W", ",", 1, "W+/B"},
      {"W+/B", "/", 2, "B"},
      {"a,,b", ",", 2, ""},
      {"a,,b", ",", 3, "b"},
      {",a", ",", 1, ""},
      {",a", ",", 2, "a"},
      {"a,b", ",", 3, ""},
      {"a,b", ",", 0, ""},
      {"a,b", ",", -1, ""},
      {"a,", ",", 2, ""},
      {"", ",", 1, ""},
      {"abc", ",", 1, "abc"},
      {"a;b,c", ",;", 2, "c"},  // only the first character delimits
      {"abc", "", 1, "abc"},
      {"abc", "", 2, ""},
      {"CATEGORY,C,10:ITEM,C,60", ":", 2, "ITEM,C,60"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(DelimitedField(c.text, c.delimiter, c.n), c.want) << c.text << " / " << c.delimiter << " / " << c.n;
  }
}

// After a mismatch the search for the piece behind "*" resumes at the mismatching character and
// not one past the previous start. With "*aab" on "aaab", "aa" matches and the third "a" fails
// against "b"; the search restarts at that third "a", too late to find "aab". "*SON" likewise
// settles on the first SON in "JACKSONSON" and fails on what is left over.
TEST(MatchesWildcard, MatchesWithoutFurtherBacktracking) {
  struct Case {
    const char* pattern;
    const char* text;
    bool want;
  } cases[] = {
      {"SM?TH*", "SMITH, JOHN", true},
      {"*C", "ABC   ", false},  // trailing blanks count
      {"*C*", "ABC   ", true},
      {"*SON", "JACKSON", true},
      {"*SON", "JACKSONSON", false},
      {"*aab", "aaab", false},
      {"?", "", false},
      {"", "", true},
      {"", "a", false},
      {"a", "", false},
      {"*", "", true},
      {"*", "anything", true},
      {"smith", "SMITH", false},  // case counts
      {"SMITH", "SMITH", true},
      {"SMITH", "SMITHS", false},
      {"A?C", "AC", false},
      {"A?C", "ABC", true},
      {"**?X", "X", true},   // "?" inside a run of "*" consumes nothing
      {"*ab", "aab", true},  // the resumed search starts at the mismatching character
      {"*ab", "xaxab", true},
      {"*A*B", "xAyAzB", true},
      {"*X", "abc", false},
      {"S*H", "SMITH", true},
      {"S*H", "SMITHY", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.text), c.want) << '"' << c.pattern << "\" vs \"" << c.text << '"';
  }
}

TEST(ArrayMeasures, LongestTextLengthCountsOnlyTexts) {
  EXPECT_EQ(LongestTextLength(ArrayOf(3, {{1, Value::Chars("AB")}, {2, Value::Chars("XYZ")}, {3, Value::Number(123)}})),
            3u);
  // The number has six digits, but its length as text does not count.
  EXPECT_EQ(LongestTextLength(ArrayOf(2, {{1, Value::Number(123456)}})), 0u);
  EXPECT_EQ(LongestTextLength(ArrayOf(0, {})), 0u);
  // A value that is no array gives 0, not a fault.
  EXPECT_EQ(LongestTextLength(Value::Chars("not an array")), 0u);
}

// What counts is that an element was assigned, not what it holds: a blank date, .F. and "" all
// count.
TEST(ArrayMeasures, FilledCountCountsAssignedElementsWhereverTheyLie) {
  EXPECT_EQ(FilledCount(ArrayOf(100, {{1, Value::Chars("a")},
                                      {2, Value::Number(2)},
                                      {3, Value::BlankDate()},
                                      {4, Value::Logical(false)},
                                      {5, Value::Chars("")}})),
            5u);
  // The gap between 1 and 7 does not end the count.
  EXPECT_EQ(FilledCount(ArrayOf(10, {{1, Value::Chars("a")}, {7, Value::Chars("b")}})), 2u);
  EXPECT_EQ(FilledCount(ArrayOf(10, {})), 0u);
  EXPECT_EQ(FilledCount(Value::Number(5)), 0u);
  EXPECT_EQ(FilledCount(Value()), 0u);
}

// The number of elements examined is the count of assigned ones, not the position of the last, so
// gaps push later elements out of reach.
TEST(ArrayMeasures, CountEqualElementsLooksAtTheFirstFilledCountElementsExactly) {
  Value array = ArrayOf(10, {{1, Value::Chars("A")},
                             {2, Value::Chars("AB")},
                             {3, Value::Number(1)},
                             {4, Value::Chars("A")},
                             {10, Value::Chars("A")}});
  // Five elements are assigned, so positions 1-5 are examined: the "A" at 4
  // counts, the one at 10 does not.
  EXPECT_EQ(CountEqualElements(array, Value::Chars("A")), 2u);
  EXPECT_EQ(CountEqualElements(array, Value::Number(1)), 1u);
  EXPECT_EQ(CountEqualElements(array, Value::Chars("1")), 0u);  // type must match
  EXPECT_EQ(CountEqualElements(array, Value::Logical(true)), 0u);
  EXPECT_EQ(CountEqualElements(Value::Chars("A"), Value::Chars("A")), 0u);
}

// The elements are emptied through the value passed in, and the caller's array shows the change.
TEST(ArrayMeasures, UnassignElementsEmptiesButKeepsTheLength) {
  Value array = ArrayOf(25, {{1, Value::Chars("a")}, {12, Value::Number(3)}, {25, Value::Logical(true)}});
  UnassignElements(array);
  EXPECT_EQ(FilledCount(array), 0u);
  EXPECT_EQ(array.array().size(), 25u);
  UnassignElements(Value::Chars("no array"));  // harmless
}

// FitToWidth pads with blanks or cuts on the right, so the result has exactly the width asked for.
// DropLast gives "" when told to drop more than there is.
TEST(TextUtils, FitToWidthAndDropLast) {
  EXPECT_EQ(FitToWidth("abc", 5), "abc  ");
  EXPECT_EQ(FitToWidth("abcdef", 3), "abc");
  EXPECT_EQ(FitToWidth("abc", 0), "");
  EXPECT_EQ(FitToWidth("", 2), "  ");
  EXPECT_EQ(DropLast("abcdef", 2), "abcd");
  EXPECT_EQ(DropLast("ab", 2), "");
  EXPECT_EQ(DropLast("ab", 5), "");
  EXPECT_EQ(DropLast("ab", 0), "ab");
}

// Mode 0 removes every blank, while 1 and 2 leave one between words. The length is kept in all
// modes by padding on the right: "  a   b  c " has 11 characters, and so has "abc" with its eight
// blanks.
TEST(TextUtils, SqueezeBlanksModes) {
  struct Case {
    const char* text;
    int64_t mode;
    const char* want;
  } cases[] = {
      {"  a   b  c ", 0, "abc        "},
      {"  a   b  c ", 1, "a b c      "},
      {"  a   b  c ", 2, "a b c      "},
      {"John  Smith", 1, "John Smith "},
      {"abc", 1, "abc"},
      {"   ", 0, "   "},
      {"", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SqueezeBlanks(c.text, c.mode), c.want) << '"' << c.text << "\" " << c.mode;
}

// Only the first letter of a word is changed, and the rest stays as typed. A digit or a hyphen
// ends a word, hence "3Rd" and "Mary-Jane"; an apostrophe does not. Some literals are split after
// a \x escape because "b", "e" and "c" are hex digits and would otherwise be read as part of it.
TEST(TextUtils, ProperCase) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"john q. smith", "John Q. Smith"},
      {"mcDonald", "McDonald"},  // inner capitals stay
      {"JOHN SMITH", "JOHN SMITH"},
      {"o'brien", "O'brien"},  // the apostrophe does not end the word
      {"don't stop", "Don't Stop"},
      {"mary-jane", "Mary-Jane"},
      {"3rd street", "3Rd Street"},
      {"m\x81ller", "M\x81ller"},  // an accented letter stays inside the word
      {"\x81"
       "ber \x82"
       "cole",
       "\x9A"
       "ber \x90"
       "cole"},  // and takes its capital at the start
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProperCase(c.text), c.want) << c.text;
}

// The text is cut after the last backslash, slash or colon, and that separator is kept so that a
// file name can be appended directly. Without a separator the result is empty.
TEST(TextUtils, DirectoryPartKeepsTheDirectoryPart) {
  EXPECT_EQ(DirectoryPart("C:\\DATA\\*.DBF"), "C:\\DATA\\");
  EXPECT_EQ(DirectoryPart("/home/ann/letters/*.txt"), "/home/ann/letters/");
  EXPECT_EQ(DirectoryPart("A:*.*"), "A:");
  EXPECT_EQ(DirectoryPart("*.dbf"), "");
  EXPECT_EQ(DirectoryPart(""), "");
}

// 0 stands for "no date". The text must be exactly eight digits and name a real day: 30 February,
// month 13, year 0, seven digits and blanks in place of zeros are all refused, while 29 February
// passes in 1992 but not in 1991.
TEST(DateWords, DateFromDigitsReadsEightDigits) {
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {
      {"19900230", 0},
      {"19920229", DayNumber(1992, 2, 29)},
      {"19910229", 0},
      {"19901301", 0},
      {"00000101", 0},
      {"1990123", 0},
      {"1990 1 1", 0},
      {"abcdefgh", 0},
      {"        ", 0},
      {"", 0},
      {"19900930", DayNumber(1990, 9, 30)},
  };
  for (const Case& c : cases) EXPECT_EQ(DateFromDigits(c.text), c.want) << '"' << c.text << '"';
}

// 18 is the length of "September 30, 1990", so every result here has the same width, including the
// blank one for day numbers without a date.
TEST(DateWords, DateInWordsPadsToEighteen) {
  EXPECT_EQ(DateInWords(DayNumber(1990, 9, 30)), "September 30, 1990");
  EXPECT_EQ(DateInWords(DayNumber(1990, 1, 5)), "January 5, 1990   ");
  EXPECT_EQ(DateInWords(DayNumber(2026, 5, 1)), "May 1, 2026       ");
  EXPECT_EQ(DateInWords(0), std::string(18, ' '));
  EXPECT_EQ(DateInWords(2147483647), std::string(18, ' '));  // no such date
  EXPECT_EQ(DateInWords(-5), std::string(18, ' '));
}

// The clock gives 3600 / 100 = 36 as its share of the first seed. The five draws are exact values,
// so a change in the recurrence or in the order of its steps shows up here.
TEST(RandomName, RandomBelowFollowsItsRecurrenceFromTheClock) {
  auto rt = RuntimeAt(3600);  // first seed 0.123456789 + 36
  std::vector<int64_t> got;
  {
    // Called inside a procedure, the state still becomes a public.
    MemvarStore::Frame frame(rt->memvars(), "CALLER");
    for (int i = 0; i < 5; ++i) got.push_back(RandomBelow(*rt, 100));
  }
  EXPECT_EQ(got, (std::vector<int64_t>{84, 64, 17, 59, 80}));
  const Value* seed = rt->memvars().Find("XRNDSEED");
  ASSERT_NE(seed, nullptr);
  ASSERT_TRUE(seed->is_number());
  // Between draws the variable holds only a fraction, at least 0 and below 1.
  EXPECT_GE(seed->number(), 0);
  EXPECT_LT(seed->number(), 1);
}

TEST(RandomName, RandomBelowContinuesFromAnAssignedSeed) {
  auto rt = RuntimeAt(0);
  // With the variable already set, the clock is not consulted; the draws carry on from 0.5.
  rt->memvars().DeclarePublic("XRNDSEED") = Value::Number(0.5);
  std::vector<int64_t> got;
  for (int i = 0; i < 3; ++i) got.push_back(RandomBelow(*rt, 1000));
  EXPECT_EQ(got, (std::vector<int64_t>{707, 239, 527}));
  for (int i = 0; i < 1000; ++i) {
    int64_t r = RandomBelow(*rt, 7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
  }
  // A limit of zero or less has no valid draw and gives 0.
  EXPECT_EQ(RandomBelow(*rt, 0), 0);
  EXPECT_EQ(RandomBelow(*rt, -4), 0);
  // A nonsense seed does not stick or crash.
  rt->memvars().Assign("XRNDSEED", Value::Number(1e308));
  EXPECT_LT(RandomBelow(*rt, 10), 10);
  EXPECT_LT(RandomBelow(*rt, 10), 10);
}

// The wanted name is returned when it is free. Otherwise names of "$$$" and five random digits are
// tried in the same directory until one is free.
TEST(RandomName, FreeTableNameFindsAFreeTableName) {
  ScratchDir dir;
  auto rt = RuntimeAt(3600);
  EXPECT_EQ(FreeTableName(*rt, dir.File("APPT")), dir.File("APPT"));
  // The seed variable appears with the first draw, so its absence shows that none was made.
  EXPECT_EQ(rt->memvars().Find("XRNDSEED"), nullptr);  // no draw needed

  dir.Touch("APPT.DBF");  // taken, in whatever case
  // The digits follow the sequence tested above: at this clock the first draws below 100 are 84
  // and 64, and the names begin with 84 and 64 in turn.
  EXPECT_EQ(FreeTableName(*rt, dir.File("APPT")), dir.File("$$$84804"));

  // A new run time has no XRNDSEED, so it starts again from the same clock and first proposes
  // 84804. The file created next blocks that name, and the second draw is used.
  auto rt2 = RuntimeAt(3600);
  dir.Touch("$$$84804.dbf");
  EXPECT_EQ(FreeTableName(*rt2, dir.File("APPT")), dir.File("$$$64229"));
}

// Without a width a number takes 10 columns, plus the point and its decimals: 3.14 comes out 13
// wide. One that does not fit its width is shown as asterisks, and a value that rounds to zero
// loses its minus sign. 1.005 lies slightly below that in binary, yet must round up to 1.01.
TEST(ValueText, ShowsEachType) {
  struct Case {
    Value value;
    const char* want;
  } cases[] = {
      {Value::Chars("Smith  "), "Smith  "},
      {Value::Number(5), "         5"},
      {Value::Number(-42), "       -42"},
      {Value::Number(3.14159, Value::kNoWidth, 2), "         3.14"},
      {Value::Number(12.5, 6, 1), "  12.5"},
      {Value::Number(7, 3, 0), "  7"},
      {Value::Number(1234567, 5, 0), "*****"},
      {Value::Number(-0.001, Value::kNoWidth, 2), "         0.00"},
      {Value::Number(1.005, 8, 2), "    1.01"},  // as STR() shows it and a field stores it
      {Value::Number(-2.675, 8, 2), "   -2.68"},
      {Value::Date(DayNumber(1990, 9, 30)), "09/30/90"},
      {Value::BlankDate(), "  /  /  "},
      {Value::Logical(true), ".T."},
      {Value::Logical(false), ".F."},
      {Value::Memo("long text"), ""},
      {Value::NewArray(3), ""},
      {Value(), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueToText(c.value), c.want) << c.value.type_code();
    // The length has its own function, which must agree with the text it stands for, also where
    // that text is empty.
    EXPECT_EQ(ValueTextLength(c.value), std::string(c.want).size()) << c.value.type_code();
  }
}

TEST(ValueText, VariableTextReadsTheVisibleVariable) {
  Runtime rt;
  rt.memvars().DeclarePublic("DONE");  // starts .F.
  // The name is found in either case.
  EXPECT_EQ(VariableText(rt, "done"), ".F.");
  rt.memvars().Assign("MLAST", Value::Chars("Jones"));
  EXPECT_EQ(VariableText(rt, "MLAST"), "Jones");
  {
    MemvarStore::Frame frame(rt.memvars(), "INNER");
    // While the frame lives, this private hides the outer MLAST, and the text follows its new
    // type.
    rt.memvars().DeclarePrivate("MLAST") = Value::Number(3);
    EXPECT_EQ(VariableText(rt, "MLAST"), "         3");
  }
  // An unknown name gives "" and no fault.
  EXPECT_EQ(VariableText(rt, "NOSUCHVAR"), "");
}

// An attribute is background * 16 + foreground, with 8 added for "+" and 128 for "*". "W+/R" gives
// 4 * 16 + 7 + 8 = 79 and "N/W" gives 7 * 16 + 0 = 112. A missing pair or an unknown code falls
// back to 7, "W/N".
TEST(ColorAttribute, PairsOfAColourSetting) {
  struct Case {
    const char* setting;
    int standard;
    int enhanced;
  } cases[] = {
      {"W+/R,N/W", 79, 112},
      {"GR+/B,N/BG,,,W/N", 30, 48},
      {"W/B,N/BG", 23, 48},
      {"BR+/GR,R+/N", 6 * 16 + 13, 12},
      {"N+/N,BG+/B", 8, 16 + 11},
      {"w+/r,n/w", 79, 112},  // either case
      {"+W/N,N/W", 15, 112},  // "+" before the letters
      {"W*/R,N/W", 128 + 71, 112},
      {"W+*/R,N/W", 128 + 79, 112},
      {"W/B", 23, 7},  // no enhanced pair: W on N
      {"", 7, 7},
      {"X/Q,U/I", 7, 7},  // codes outside the colour table
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StandardAttribute(c.setting), c.standard) << c.setting;
    EXPECT_EQ(EnhancedAttribute(c.setting), c.enhanced) << c.setting;
  }
  // Pairs are numbered from 0 and empty ones keep their place, so 4 is the fifth pair, "BG+/N": 3
  // + 8 = 11.
  EXPECT_EQ(ColorPairAttribute("W/N,N/W,,,BG+/N", 4), 11);
}

TEST(IsOneOf, OneOfAList) {
  Runtime rt;
  const Value numbers[] = {Value::Number(1), Value::Number(5), Value::Number(9)};
  EXPECT_TRUE(IsOneOf(rt, Value::Number(5), numbers));
  EXPECT_FALSE(IsOneOf(rt, Value::Number(4), numbers));
  EXPECT_FALSE(IsOneOf(rt, Value::Number(5), {}));
  const Value mixed[] = {Value::Chars("5"), Value::Logical(true)};
  // A candidate of another type is no match, but no fault either: the number 5 does not equal the
  // text "5".
  EXPECT_FALSE(IsOneOf(rt, Value::Number(5), mixed));
  const Value dates[] = {Value::Date(DayNumber(1990, 9, 30))};
  EXPECT_TRUE(IsOneOf(rt, Value::Date(DayNumber(1990, 9, 30)), dates));

  const Value prefixes[] = {Value::Chars("AB")};
  // With exact comparison off, a text matches a candidate that it begins with, so "ABC" matches
  // "AB".
  EXPECT_TRUE(IsOneOf(rt, Value::Chars("ABC"), prefixes));  // exact comparison off
  rt.switches().exact = true;
  EXPECT_FALSE(IsOneOf(rt, Value::Chars("ABC"), prefixes));
  EXPECT_TRUE(IsOneOf(rt, Value::Chars("AB"), prefixes));
}

TEST(FileDetail, SizeDateAndTime) {
  ScratchDir dir;
  const std::string path = dir.Touch("LETTER.TXT", "Dear Ann,\r\n");
  std::tm when{};
  // tm counts years from 1900 and months from 0, so month 8 is September.
  when.tm_year = 1990 - 1900;
  when.tm_mon = 8;
  when.tm_mday = 30;
  when.tm_hour = 14;
  when.tm_min = 5;
  when.tm_sec = 9;
  // -1 lets mktime work out whether summer time applied on that day, which keeps the hour at 14 in
  // any time zone.
  when.tm_isdst = -1;
  const std::time_t stamp = std::mktime(&when);
  utimbuf times{stamp, stamp};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);

  // "Dear Ann," is 9 bytes, and "\r\n" adds two more.
  EXPECT_EQ(FileDetail(path, 1), Value::Number(11));
  EXPECT_EQ(FileDetail(dir.File("letter.txt"), 1), Value::Number(11));  // any case
  EXPECT_EQ(FileDetail(path, 2), Value::Date(DayNumber(1990, 9, 30)));
  EXPECT_EQ(FileDetail(path, 3), Value::Chars("14:05:09"));
  // Detail numbers outside 1 to 3, like a missing file, give an empty text and not a fault.
  EXPECT_EQ(FileDetail(path, 0), Value::Chars(""));
  EXPECT_EQ(FileDetail(path, 4), Value::Chars(""));
  EXPECT_EQ(FileDetail(dir.File("MISSING.TXT"), 1), Value::Chars(""));
}

// Gives each test a run time of its own with the toolkit functions registered, and calls them by
// name as a running program would.
class ToolkitFunctions : public ::testing::Test {
 protected:
  ToolkitFunctions() { RegisterToolkitFunctions(rt_.functions()); }

  // The arguments are taken by value because the function receives a span it may write to.
  Value Call(const char* name, std::vector<Value> args) {
    const FunctionInfo* info = rt_.functions().Find(name);
    if (info == nullptr) throw std::logic_error(std::string("not registered: ") + name);
    return info->fn(rt_, std::span<Value>(args));
  }

  FaultKind FaultOf(const char* name, std::vector<Value> args) {
    try {
      Call(name, std::move(args));
    } catch (const RuntimeFault& fault) {
      return fault.kind();
    }
    // Stands for "no fault raised". No row in the table expects it, so a call that wrongly
    // succeeds fails the test.
    return FaultKind::kOther;
  }

  Runtime rt_;
};

TEST_F(ToolkitFunctions, RegistersTheProgramsOwnFunctions) {
  for (const char* name : {"_WILDCARD", "DTOW", "STOD", "TAKEOUT", "PROPER", "ALENG", "BIGELEM", "ADDSPACE", "ALLBUT",
                           "CRUNCH", "STRIPSKEL", "ISPART"}) {
    const FunctionInfo* info = rt_.functions().Find(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->kind, FunctionKind::kProgram) << name;
  }
  EXPECT_NE(rt_.functions().Find("_wildcard"), nullptr);
  // These names must stay unknown to the registry, even where a helper of that kind exists for
  // direct calls; "WILDCARD" is known only with its underscore.
  for (const char* name : {"WILDCARD", "RANDFILE", "GFRAND", "BLDDBF", "DELARRAY", "FILEINFO"}) {
    EXPECT_EQ(rt_.functions().Find(name), nullptr) << name;
  }
}

TEST_F(ToolkitFunctions, CallsReachTheHelpers) {
  EXPECT_EQ(Call("_WILDCARD", {Value::Chars("SM?TH*"), Value::Chars("SMITH, JOHN")}), Value::Logical(true));
  EXPECT_EQ(Call("DTOW", {Value::Date(DayNumber(1990, 9, 30))}), Value::Chars("September 30, 1990"));
  EXPECT_EQ(Call("STOD", {Value::Chars("19900230")}), Value::BlankDate());
  // The field number loses its fraction, so 2.7 asks for field 2.
  EXPECT_EQ(Call("TAKEOUT", {Value::Chars("W+/B,N/W"), Value::Chars(","), Value::Number(2.7)}), Value::Chars("N/W"));
  // A memo is accepted wherever this function takes text.
  EXPECT_EQ(Call("PROPER", {Value::Memo("ann lee")}), Value::Chars("Ann Lee"));
  Value array = ArrayOf(10, {{1, Value::Chars("AB")}, {2, Value::Chars("XYZ")}});
  EXPECT_EQ(Call("ALENG", {array}), Value::Number(2));
  EXPECT_EQ(Call("BIGELEM", {array}), Value::Number(3));
  // The array functions answer 0 for a value that is no array, unlike the text functions, which
  // raise a fault for a wrong type.
  EXPECT_EQ(Call("ALENG", {Value::Number(3)}), Value::Number(0));
  EXPECT_EQ(Call("BIGELEM", {Value::Chars("x")}), Value::Number(0));
  EXPECT_EQ(Call("ADDSPACE", {Value::Chars("ab"), Value::Number(4)}), Value::Chars("ab  "));
  // A negative width counts as 0 and leaves nothing of the text.
  EXPECT_EQ(Call("ADDSPACE", {Value::Chars("ab"), Value::Number(-3)}), Value::Chars(""));
  EXPECT_EQ(Call("ALLBUT", {Value::Chars("abcd"), Value::Number(1)}), Value::Chars("abc"));
  EXPECT_EQ(Call("CRUNCH", {Value::Chars(" a  b "), Value::Number(1)}), Value::Chars("a b   "));
  EXPECT_EQ(Call("STRIPSKEL", {Value::Chars("C:\\X\\*.*")}), Value::Chars("C:\\X\\"));
  // The first argument is the value looked for and the others form the list. Given alone, as in
  // the next call, it is compared with an empty list and gives .F.
  EXPECT_EQ(Call("ISPART", {Value::Number(27), Value::Number(13), Value::Number(27)}), Value::Logical(true));
  EXPECT_EQ(Call("ISPART", {Value::Number(27)}), Value::Logical(false));
}

// A missing argument is reported in the same way as one of the wrong type. The width 1e9 is a
// proper number but too large, so it gives kBadArgument instead.
TEST_F(ToolkitFunctions, WrongArgumentsAreFaults) {
  struct Case {
    const char* name;
    std::vector<Value> args;
    FaultKind want;
  } cases[] = {
      {"_WILDCARD", {Value::Chars("*"), Value::Number(1)}, FaultKind::kTypeMismatch},
      {"_WILDCARD", {Value::Chars("*")}, FaultKind::kTypeMismatch},
      {"DTOW", {Value::Chars("19900930")}, FaultKind::kTypeMismatch},
      {"DTOW", {}, FaultKind::kTypeMismatch},
      {"STOD", {Value::Date(DayNumber(1990, 9, 30))}, FaultKind::kTypeMismatch},
      {"TAKEOUT", {Value::Chars("a,b"), Value::Chars(","), Value::Chars("2")}, FaultKind::kTypeMismatch},
      {"TAKEOUT", {Value::Chars("a,b"), Value::Chars(",")}, FaultKind::kTypeMismatch},
      {"PROPER", {Value::Number(1)}, FaultKind::kTypeMismatch},
      {"ADDSPACE", {Value::Number(1), Value::Number(2)}, FaultKind::kTypeMismatch},
      {"ADDSPACE", {Value::Chars("a"), Value::Number(1e9)}, FaultKind::kBadArgument},
      {"ALLBUT", {Value::Chars("a"), Value::Logical(true)}, FaultKind::kTypeMismatch},
      {"CRUNCH", {Value::Chars("a")}, FaultKind::kTypeMismatch},
      {"STRIPSKEL", {Value::Nil()}, FaultKind::kTypeMismatch},
      {"ISPART", {}, FaultKind::kTypeMismatch},
  };
  // The loop variable is not const because the arguments are moved out of the row; each row is
  // used once.
  for (Case& c : cases) EXPECT_EQ(FaultOf(c.name, std::move(c.args)), c.want) << c.name;
}

}  // namespace
}  // namespace hal::ui
