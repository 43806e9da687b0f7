/*
 * Checks how memo text is cut into lines of a given width, first on the wrapping functions
 * themselves and then through the MLCOUNT, MEMOLINE and HARDCR built-ins. A hard break ends a line
 * at any width, while a soft break may disappear when the text is wrapped again. The list of
 * lines, the line count and the single-line lookup are held to the same expectations, so they
 * cannot drift apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/runtime.h"
#include "tests/support/builtin_call.h"

namespace hal {
namespace {

// The soft break is the pair of byte 141 and LF. Either byte alone means something else: LF by
// itself is a hard break and 141 by itself is text.
const std::string kSoft = "\x8D\n";

// At width 10 "the quick brown fox" breaks after "quick", the last blank that leaves a line within
// the width, and the blank itself belongs to neither line. A word longer than the width is cut at
// the width, and its rest shares a line with what follows, as in "klmno pq".
TEST(MemoWrap, WrapsIntoPaddedLines) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;  // without the padding
  } cases[] = {
      {"", 10, {}},
      {"hello", 10, {"hello"}},
      {"hello\r\n", 10, {"hello"}},  // a final break starts no new line
      {"hello\r\n\r\n", 10, {"hello", ""}},
      {"\r\n", 10, {""}},
      {"ab\r\ncd", 10, {"ab", "cd"}},
      {"a\nb\rc", 10, {"a", "b", "c"}},  // lone LF and CR end lines too
      {"the quick brown fox", 10, {"the quick", "brown fox"}},
      {"abcdefghij klm", 10, {"abcdefghij", "klm"}},           // a blank right at the width
      {"abcdefghijklmno pq", 10, {"abcdefghij", "klmno pq"}},  // a word longer than the width
      {"abcdefghijklmnopqrstuvwxy", 10, {"abcdefghij", "klmnopqrst", "uvwxy"}},
      {"aaaa     bbbb", 6, {"aaaa", "bbbb"}},  // blanks at the break are dropped
      {"  indented", 20, {"  indented"}},
      {"the quick " + kSoft + "brown fox", 20, {"the quick brown fox"}},  // soft breaks reflow
      {"the quick " + kSoft + "brown fox", 10, {"the quick", "brown fox"}},
      {"hello" + kSoft + "world", 20, {"hello world"}},  // a soft break separates words
      {"one\r\n" + kSoft + "two", 20, {"one", "two"}},
      {"odd \x8D byte", 20, {"odd \x8D byte"}},  // 141 without LF is an ordinary byte
  };
  for (const Case& c : cases) {
    std::vector<std::string> padded;
    // The functions return lines filled with blanks to the full width. An expected line must not
    // be longer than the width, because the subtraction is unsigned and would wrap around.
    for (const std::string& line : c.lines) padded.push_back(line + std::string(c.width - line.size(), ' '));
    EXPECT_EQ(WrapMemo(c.text, c.width), padded) << c.text;
    EXPECT_EQ(CountMemoLines(c.text, c.width), static_cast<int>(c.lines.size())) << c.text;
    // MemoLine counts lines from 1.
    for (size_t i = 0; i < padded.size(); ++i)
      EXPECT_EQ(MemoLine(c.text, c.width, static_cast<long>(i + 1)), padded[i]);
  }
}

// Hardening replaces the soft pair with CR LF and leaves the blank before it, existing hard breaks
// and a lone byte 141 as they are.
TEST(MemoWrap, HardensSoftBreaks) {
  EXPECT_EQ(HardenSoftBreaks("a " + kSoft + "b\r\nc"), "a \r\nb\r\nc");
  EXPECT_EQ(HardenSoftBreaks("a\x8D"), "a\x8D");
}

TEST(MemoBuiltins, DefaultsAndOutOfRangeArguments) {
  Runtime rt;
  Value memo = Value::Memo(std::string(100, 'x') + "\r\nshort");
  EXPECT_EQ(CallBuiltin(rt, "MLCOUNT", {memo}), Value::Number(3));  // default width 79
  EXPECT_EQ(CallBuiltin(rt, "MLCOUNT", {memo, Value::Number(200)}), Value::Number(2));
  EXPECT_EQ(CallBuiltin(rt, "MLCOUNT", {Value::Memo("")}), Value::Number(0));
  EXPECT_EQ(CallBuiltin(rt, "MEMOLINE", {memo}), Value::Chars(std::string(79, 'x')));
  EXPECT_EQ(CallBuiltin(rt, "MEMOLINE", {memo, Value::Number(10), Value::Number(11)}), Value::Chars("short     "));
  // A line number outside the text gives a blank line of full width, not an empty text and not a
  // fault.
  EXPECT_EQ(CallBuiltin(rt, "MEMOLINE", {memo, Value::Number(10), Value::Number(99)}), Value::Chars("          "));
  EXPECT_EQ(CallBuiltin(rt, "MEMOLINE", {memo, Value::Number(10), Value::Number(-1)}), Value::Chars("          "));
  // A width of 0 is raised to 1, so the line is a single letter.
  EXPECT_EQ(CallBuiltin(rt, "MEMOLINE", {memo, Value::Number(0), Value::Number(1)}), Value::Chars("x"));
  EXPECT_EQ(CallBuiltin(rt, "MLCOUNT", {memo, Value::Number(1e12)}), Value::Number(2));  // held to 1024
  Value hard = CallBuiltin(rt, "HARDCR", {Value::Memo("a" + kSoft + "b")});
  EXPECT_EQ(hard, Value::Memo("a\r\nb"));
  // Limits are applied to numbers that are out of range, but a wrong type is still a fault.
  EXPECT_THROW(CallBuiltin(rt, "MLCOUNT", {Value::Number(1)}), RuntimeFault);
  EXPECT_THROW(CallBuiltin(rt, "MEMOLINE", {memo, Value::Chars("10")}), RuntimeFault);
}

}  // namespace
}  // namespace hal
