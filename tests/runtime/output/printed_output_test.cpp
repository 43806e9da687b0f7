/*
 * Drives one Runtime's console, printer, alternate file and screen together and checks where each
 * piece of output lands. Text enters through QOut, QQOut or Say, and the switches in force at that
 * call decide who receives it, so the tests flip switches between calls. Files are compared only
 * once EndJob or Close has reported success. The last test swaps in a display that logs its calls,
 * to check their order around a shell command.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/output/alternate_file.h"
#include "runtime/output/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/shell_command.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

class PrintedOutputTest : public ::testing::Test {
 protected:
  PrintedOutputTest() {
    // No variable is ever found, so printer settings on the machine running the test cannot
    // redirect a port.
    rt.printer().ports().set_environment([](const std::string&) { return std::nullopt; });
  }
  void Q(std::vector<Value> values) { rt.console().QOut(values); }
  void QQ(std::vector<Value> values) { rt.console().QQOut(values); }

  // Order matters: members are built top down and destroyed in reverse, so the directory outlives
  // rt, and screen gets an rt that is already built.
  TempCwd cwd;
  Runtime rt;
  ScreenHarness screen{rt};
};

TEST_F(PrintedOutputTest, PrintedLinesReachThePrinterFile) {
  ASSERT_TRUE(rt.printer().SetPrinterTo("list.prn"));
  ASSERT_TRUE(rt.alternate().SetTo("list.txt"));
  rt.switches().printer = true;
  rt.switches().alternate = true;
  rt.switches().console = false;  // a print run keeps the screen quiet
  // A blank parts the values and the number is padded to width 3, hence two blanks before 42. Q
  // puts CR LF before its text, QQ adds none.
  Q({Value::Chars("Smith"), Value::Number(42, 3, 0)});
  QQ({Value::Chars(", more")});
  Q({Value::Chars("second")});
  rt.switches().printer = false;
  Q({Value::Chars("alternate only")});
  ASSERT_TRUE(rt.printer().EndJob());
  ASSERT_TRUE(rt.alternate().Close());
  EXPECT_EQ(TempCwd::ReadFile("list.prn"), "\r\nSmith  42, more\r\nsecond");
  EXPECT_EQ(TempCwd::ReadFile("list.txt"), "\r\nSmith  42, more\r\nsecond\r\nalternate only");
  EXPECT_EQ(screen.TrimmedLine(1), "");

  rt.switches().console = true;
  Q({Value::Chars("on screen")});
  // Q starts a new line first, so landing in row 1 shows that the quiet calls above did not move
  // the screen position.
  EXPECT_EQ(screen.TrimmedLine(1), "on screen");
}

TEST_F(PrintedOutputTest, SayWithTheDeviceSetToThePrinter) {
  ASSERT_TRUE(rt.printer().SetPrinterTo("say.prn"));
  rt.switches().device_printer = true;
  // Two CR LF pairs and five blanks lead here; "Name" then leaves the print column at 9.
  rt.console().Say(2, 5, "Name");
  rt.console().Say(2, 1, "#");  // left of the print column: the carriage returns
  rt.switches().device_printer = false;
  rt.console().Say(0, 0, "screen");
  ASSERT_TRUE(rt.printer().EndJob());
  EXPECT_EQ(TempCwd::ReadFile("say.prn"), "\r\n\r\n     Name\r #");
  EXPECT_EQ(screen.Text(0, 0, 6), "screen");
  EXPECT_EQ(screen.TrimmedLine(2), "");
}

TEST_F(PrintedOutputTest, PrinterThatFailsMidRunAsksToRetry) {
  ASSERT_TRUE(rt.printer().SetPrinterTo("LPT3"));  // leads nowhere
  rt.switches().printer = true;
  rt.switches().console = false;
  const std::string block(20 * 1024, 'x');  // more than the printer holds back
  screen.Start([&] { QQ({Value::Chars(block)}); });
  EXPECT_FALSE(screen.finished());
  EXPECT_EQ(screen.Text(0, 65, 12), "Retry? (Y/N)");
  const std::string out = cwd.path() + "/lpt3.out";
  // The port gets its destination while the question is still open, so the retry can succeed. The
  // lambda copies the path because rt, a fixture member, outlives this local.
  rt.printer().ports().set_environment([out](const std::string& name) -> std::optional<std::string> {
    if (name == "HALDOR_LPT3") return "file:" + out;
    return std::nullopt;
  });
  screen.Type("Y");
  screen.Continue();
  EXPECT_TRUE(screen.finished());
  // Answering the question leaves both switches as the program had set them.
  EXPECT_TRUE(rt.switches().printer);
  EXPECT_FALSE(rt.switches().console);
  ASSERT_TRUE(rt.printer().EndJob());
  // Equality also shows that the retry neither lost nor repeated part of the block.
  EXPECT_EQ(TempCwd::ReadFile("lpt3.out"), block);
}

// Records what the console asks of its display.
class RecordingBackend : public ConsoleBackend {
 public:
  explicit RecordingBackend(std::string* log) : log_(log) {}
  // Logs the four characters from row 3, column 3, where the test says "kept", so each entry shows
  // what was on display.
  void Present(const ScreenBuffer& screen) override { *log_ += "present:" + screen.RowText(3).substr(3, 4) + " "; }
  int ReadKey(const ScreenBuffer&, double) override { return 0; }
  void Bell() override {}
  void Tone(double, double) override {}
  void Sleep(double) override {}
  bool is_color() const override { return true; }
  void Suspend() override { *log_ += "suspend "; }
  void Resume() override { *log_ += "resume "; }

 private:
  std::string* log_;
};

TEST(RunCommandTest, GivesTheTerminalBackAndRedraws) {
  TempCwd cwd;
  Runtime rt;
  std::string log;
  rt.console().set_backend(std::make_unique<RecordingBackend>(&log));
  rt.console().Say(3, 3, "kept");
  EXPECT_EQ(RunCommand(rt, "echo ran > ran.txt"), 0);
  EXPECT_EQ(TempCwd::ReadFile("ran.txt"), "ran\n");
  // The screen is presented before the terminal is given up and again once it is taken back.
  EXPECT_EQ(log, "present:kept suspend resume present:kept ");
  EXPECT_EQ(RunCommand(rt, "exit 3"), 3);
}

}  // namespace
}  // namespace hal
