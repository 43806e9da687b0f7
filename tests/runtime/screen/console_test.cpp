/*
 * Checks the console's output commands by running them on a Runtime and reading back the cells,
 * attributes and cursor that a test screen attached to it shows. The fixture builds a new Runtime
 * for each test, so colours, switches and cursor start from their defaults. Output that leaves the
 * screen is followed too: the alternate file is closed and then read back, and the taps collect
 * what they are handed.
 */
#include "runtime/screen/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/output/alternate_file.h"
#include "runtime/runtime.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  Runtime rt;
  ScreenHarness screen{rt};
  Console& con = rt.console();
};

TEST_F(ConsoleTest, SayUsesStandardColourAndMovesTheCursor) {
  con.SetColor("gr+/b,n/bg");
  // The pair before the comma colours this text: GR+ is 6 plus 8 for bright, B is 1 in the high
  // half, giving 0x1E. The cursor ends just past the text, at 20 + 5 = 25.
  con.Say(2, 20, "Smith");
  EXPECT_EQ(screen.Text(2, 20, 5), "Smith");
  EXPECT_EQ(screen.Attr(2, 20), 0x1E);
  EXPECT_EQ(con.Row(), 2);
  EXPECT_EQ(con.Col(), 25);
  con.SayValue(3, 0, Value::Number(42, 6, 0));
  EXPECT_EQ(screen.Text(3, 0, 6), "    42");
  // The picture decides the width here, so the number takes two columns although its own width is
  // three.
  con.SayValue(4, 0, Value::Number(7, 3, 0), "99");
  EXPECT_EQ(screen.Text(4, 0, 2), " 7");
  con.SayValue(5, 0, Value::Chars("(555) 123-4567"), "(###) ###-####");
  EXPECT_EQ(screen.Text(5, 0, 14), "(555) 123-4567");
}

TEST_F(ConsoleTest, SetColorReturnsThePreviousSetting) {
  EXPECT_EQ(con.SetColor("W+/R"), "W/N,N/W,N/N,N/N");
  // Only the first pair was given above, and the other three still read N/W,N/N,N/N in the full
  // setting that comes back.
  EXPECT_EQ(con.SetColor(""), "W+/R,N/W,N/N,N/N");
  con.SetColorTo("");
  EXPECT_EQ(con.SetColor(""), "W/N,N/W,N/N,N/N");
}

TEST_F(ConsoleTest, AtAloneClearsToEndOfRow) {
  con.Say(18, 0, std::string(80, 'x'));
  con.ClearToEndOfRow(18, 10);
  EXPECT_EQ(screen.TrimmedLine(18), std::string(10, 'x'));
  EXPECT_EQ(con.Row(), 18);
  EXPECT_EQ(con.Col(), 10);
}

TEST_F(ConsoleTest, ClearBlanksScreenAndDropsPendingGets) {
  con.Say(5, 5, "text");
  rt.memvars().Assign("NAME", Value::Chars("abc"));
  con.pending_gets().push_back(GetField::Resolve(rt, "name", 1, 1, "", ""));
  con.SetColor("W/B");
  con.Clear();
  // Blank rows are trimmed and joined, so 25 empty rows read as 24 line ends. The blanks carry the
  // colour in force: W on B is 0x17, checked in the last cell.
  EXPECT_EQ(screen.Screen(), std::string(24, '\n'));
  EXPECT_EQ(screen.Attr(24, 79), 0x17);
  EXPECT_TRUE(con.pending_gets().empty());
  EXPECT_EQ(con.Row(), 0);
}

TEST_F(ConsoleTest, FramesAndBoxes) {
  con.Frame(1, 0, 3, 5, false);
  EXPECT_EQ(screen.Text(1, 0, 6), "┌────┐");
  EXPECT_EQ(screen.Text(2, 0, 6), "│    │");
  EXPECT_EQ(screen.Text(3, 0, 6), "└────┘");
  con.Frame(5, 0, 7, 3, true);
  EXPECT_EQ(screen.Text(5, 0, 4), "╔══╗");
  EXPECT_EQ(screen.Text(7, 0, 4), "╚══╝");
  // With top and bottom on the same row there is no room for corners, and a plain line is drawn.
  con.Frame(9, 0, 9, 3, false);
  EXPECT_EQ(screen.Text(9, 0, 4), "────");
  // Nine characters fill the inside; eight leave it alone.
  con.Say(12, 1, "keep");
  // The characters run clockwise from the top left corner: 1 corner, 2 top, 3 corner, 4 right, 5
  // corner, 6 bottom, 7 corner, 8 left.
  con.Box(11, 0, 13, 5, "12345678");
  EXPECT_EQ(screen.Text(11, 0, 6), "122223");
  EXPECT_EQ(screen.Text(12, 0, 6), "8keep4");
  EXPECT_EQ(screen.Text(13, 0, 6), "766665");
  con.Box(11, 0, 13, 5, "123456789");
  EXPECT_EQ(screen.Text(12, 0, 6), "899994");
}

TEST_F(ConsoleTest, QuestionMarkWritesLinesAndScrollsAtTheBottom) {
  std::string path = ::testing::TempDir() + "console_alternate.txt";
  ASSERT_TRUE(rt.alternate().SetTo(path));
  rt.switches().alternate = true;
  con.SetPosition(23, 0);
  Value items[] = {Value::Chars("Total"), Value::Number(3, 4, 0), Value::Logical(true)};
  // The line end goes out before the items, so text starting from row 23 lands on row 24. A blank
  // separates the items: "Total", then "   3" in its width of four, then ".T.".
  con.QOut(items);
  EXPECT_EQ(screen.TrimmedLine(24), "Total    3 .T.");
  // The cursor is already on the last row, so this line end scrolls the screen and "Total" moves
  // up to row 23.
  con.QOut({});
  EXPECT_EQ(screen.TrimmedLine(23), "Total    3 .T.");
  EXPECT_EQ(screen.TrimmedLine(24), "");
  Value more[] = {Value::Chars("ab")};
  con.QQOut(more);
  con.QQOut(more);
  EXPECT_EQ(screen.TrimmedLine(24), "abab");
  ASSERT_TRUE(rt.alternate().Close());
  std::ifstream in(path, std::ios::binary);
  std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Line ends lead their lines, so the copy begins with one and has none after "abab". The second
  // belongs to the call without items.
  EXPECT_EQ(copied, "\r\nTotal    3 .T.\r\nabab");
  std::remove(path.c_str());
}

TEST_F(ConsoleTest, ConsoleOffKeepsOutputOffTheScreenOnly) {
  std::string path = ::testing::TempDir() + "console_off.txt";
  ASSERT_TRUE(rt.alternate().SetTo(path));
  rt.switches().alternate = true;
  rt.switches().console = false;
  Value items[] = {Value::Chars("hidden")};
  con.QOut(items);
  EXPECT_EQ(screen.Screen(), std::string(24, '\n'));
  ASSERT_TRUE(rt.alternate().Close());
  std::ifstream in(path, std::ios::binary);
  std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(copied, "\r\nhidden");
  std::remove(path.c_str());
}

TEST_F(ConsoleTest, OutputTapsReplaceThePrinterRoute) {
  std::vector<std::string> copies;
  std::vector<std::string> says;
  con.set_output_tap([&](std::string_view b) { copies.emplace_back(b); });
  con.set_say_tap([&](int r, int c, std::string_view t) {
    says.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + std::string(t));
  });
  Value items[] = {Value::Chars("a"), Value::Chars("b")};
  con.QOut(items);
  con.QQOut(items);
  // The line end reaches the tap as a piece of its own and the joined items as another; QQOut
  // sends the items alone.
  EXPECT_EQ(copies, (std::vector<std::string>{"\r\n", "a b", "a b"}));
  rt.switches().device_printer = true;
  con.Say(3, 4, "printed");
  rt.switches().device_printer = false;
  EXPECT_EQ(says, (std::vector<std::string>{"3,4:printed"}));
  EXPECT_EQ(screen.TrimmedLine(3), "");
}

TEST_F(ConsoleTest, BellCharacterRings) {
  con.WriteText("\a");
  EXPECT_EQ(screen.bells(), 1);
  EXPECT_EQ(screen.TrimmedLine(0), "");
}

TEST_F(ConsoleTest, ScrollClearsWithZero) {
  con.Say(10, 10, "abc");
  con.Say(11, 10, "def");
  con.Scroll(10, 10, 11, 12, 1);
  EXPECT_EQ(screen.Text(10, 10, 3), "def");
  // A count of zero blanks the whole rectangle instead of moving it by no rows.
  con.Scroll(10, 10, 11, 12, 0);
  EXPECT_EQ(screen.Text(10, 10, 3), "   ");
}

}  // namespace
}  // namespace hal
