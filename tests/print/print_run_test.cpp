// The one print run: where it writes, what it refuses to start, and what it
// puts back when it ends.
#include "print/print_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "runtime/output/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/printer_env.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal {
namespace {

using testing::PrinterEnv;
using testing::ScopedEnv;
using testing::TempCwd;

// A line with CP437 box characters and a ½.
const std::string kBoxLine = "\xDA\xC4\xBF \xAB";
// The same text as kBoxLine after conversion: five bytes become twelve, three for each box
// character, one for the space and two for the ½.
const std::string kBoxLineUtf8 = "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 \xC2\xBD";

// RunPrint takes its port from the variable that SetPort assigns, while a PrintTarget with a name
// sends the run to that file instead. The tests compare switches, printer target and screen with
// their state before the run.
class PrintRunTest : public ::testing::Test {
 protected:
  PrintRunTest() {
    rt.switches().bell = false;
    ui::StartToolkit(rt);
    rt.console().Clear();
    // Taken after StartToolkit and Clear, so a later Save of rows 0 to 24 and columns 0 to 79
    // equals it only if each message and menu has put back what it covered.
    blank = rt.console().screen().Save(0, 0, 24, 79);
    env.Locale("C.UTF-8");
  }
  void SetPort(const std::string& port) { rt.memvars().Assign("_SUPERPRN", Value::Chars(port)); }
  bool Shows(std::string_view text) { return harness.Shows(text); }
  // A body that prints two lines and a form feed, and notes that it ran.
  std::function<void(PrintJob&)> TwoLines() {
    // The body captures the fixture, so it has to run before the test ends. RunPrint must have
    // turned the printer on and the console off by the time it calls the body.
    return [this](PrintJob& job) {
      ran = true;
      EXPECT_TRUE(rt.switches().printer);
      EXPECT_FALSE(rt.switches().console);
      job.Line("one");
      job.Line(kBoxLine);
      job.Eject();
    };
  }

  TempCwd cwd;
  ScopedEnv env;
  // The harness and the ports below are built from this Runtime, so it has to be declared before
  // them: members are constructed in this order and destroyed in reverse.
  Runtime rt;
  ScreenHarness harness{rt};
  PrinterEnv ports{rt.printer()};
  std::string blank;
  bool ran = false;
};

TEST_F(PrintRunTest, PortGetsTheBytesAndEverythingIsPutBack) {
  ports.Map("LPT1", "file:" + cwd.path() + "/lpt1.prn").Map("LPT2", "file:" + cwd.path() + "/lpt2.prn");
  SetPort("LPT2");
  rt.switches().alternate = true;
  PrintOutcome outcome{};
  ASSERT_TRUE(harness.Run([&] { outcome = RunPrint(rt, PrintTarget{}, TwoLines()); }));
  EXPECT_EQ(outcome, PrintOutcome::kPrinted);
  // Line puts CR LF in front of its text, so the output opens with an empty line and the form feed
  // follows the box line directly.
  EXPECT_EQ(TempCwd::ReadFile("lpt2.prn"), "\r\none\r\n" + kBoxLine + "\f");  // a port keeps CP437
  EXPECT_FALSE(rt.switches().printer);
  EXPECT_TRUE(rt.switches().console);
  EXPECT_TRUE(rt.switches().alternate);
  EXPECT_EQ(rt.printer().target(), "LPT2");
  EXPECT_EQ(rt.console().screen().Save(0, 0, 24, 79), blank);
}

TEST_F(PrintRunTest, TextFileIsWrittenInTheLocalesEncodingAndClosedAtTheEnd) {
  SetPort("LPT1");
  // The old text has 28 bytes and the new output 20, so a file opened without truncation would
  // keep an old tail and fail the comparison.
  TempCwd::WriteFile("Report.txt", "old contents that are longer");
  PrintOutcome outcome{};
  ASSERT_TRUE(harness.Run([&] { outcome = RunPrint(rt, PrintTarget{"Report.txt"}, TwoLines()); }));
  EXPECT_EQ(outcome, PrintOutcome::kPrinted);
  EXPECT_EQ(TempCwd::ReadFile("Report.txt"), "\r\none\r\n" + kBoxLineUtf8 + "\f");
  EXPECT_EQ(rt.printer().target(), "LPT1");

  // In the C locale the same body leaves its CP437 bytes in the file unchanged.
  env.Locale("C");
  ASSERT_TRUE(harness.Run([&] { outcome = RunPrint(rt, PrintTarget{"plain.txt"}, TwoLines()); }));
  EXPECT_EQ(TempCwd::ReadFile("plain.txt"), "\r\none\r\n" + kBoxLine + "\f");
}

TEST_F(PrintRunTest, NothingStartsWithoutAPortOrAFile) {
  // After Esc in the chooser.
  SetPort("");
  PrintOutcome outcome{};
  // Start comes back while the message waits for a key, so the screen can be read; the key is then
  // queued and Continue lets RunPrint finish.
  harness.Start([&] { outcome = RunPrint(rt, PrintTarget{}, TwoLines()); });
  EXPECT_TRUE(Shows("No printer port chosen")) << harness.Screen();
  harness.Key("Enter");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(outcome, PrintOutcome::kNotStarted);

  // A file that cannot be created is a message, not the fault dialog's
  // "Retry? (Y/N)".
  harness.Start([&] { outcome = RunPrint(rt, PrintTarget{"no/such/dir/out.txt"}, TwoLines()); });
  EXPECT_TRUE(Shows("Cannot create file no/such/dir/out.txt")) << harness.Screen();
  EXPECT_TRUE(Shows("No such file or directory"));
  EXPECT_EQ(harness.Text(0, 65, 12), std::string(12, ' '));
  harness.Key("Enter");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(outcome, PrintOutcome::kNotStarted);

  // A port not ready, aborted in the menu; a name that is no port at all.
  SetPort("LPT3");
  harness.Type("A");
  ASSERT_TRUE(harness.Run([&] { outcome = RunPrint(rt, PrintTarget{}, TwoLines()); }));
  EXPECT_EQ(outcome, PrintOutcome::kNotStarted);
  SetPort("victim.txt");
  ASSERT_TRUE(harness.Run([&] { outcome = RunPrint(rt, PrintTarget{}, TwoLines()); }));
  EXPECT_EQ(outcome, PrintOutcome::kNotStarted);
  EXPECT_FALSE(TempCwd::Exists("victim.txt"));
  // Nothing in this test resets ran, so one check covers all four refused starts.
  EXPECT_FALSE(ran);
  EXPECT_EQ(rt.console().screen().Save(0, 0, 24, 79), blank);
}

TEST_F(PrintRunTest, FileThatFailsWhileWritingIsToldAndStopsTheRun) {
  // /dev/full can be opened but fails writes for lack of space, which lets a run start well and
  // break later.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  PrintOutcome outcome{};
  bool later_line = true;
  harness.Start([&] {
    outcome = RunPrint(rt, PrintTarget{"/dev/full"}, [&](PrintJob& job) {
      job.Line(std::string(70000, 'x'));  // more than one delivery block
      later_line = job.Line("after");
    });
  });
  EXPECT_TRUE(Shows("Cannot write file /dev/full")) << harness.Screen();
  harness.Key("Enter");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(outcome, PrintOutcome::kStopped);
  EXPECT_FALSE(later_line);
  EXPECT_EQ(rt.printer().pending(), 0u);
  EXPECT_TRUE(rt.switches().console);
}

TEST_F(PrintRunTest, SpooledJobIsSubmittedWhenTheRunEndsAsUtf8) {
  const std::string bin = cwd.path() + "/bin";
  ::mkdir(bin.c_str(), 0755);
  // A small script that plays lp: it writes each argument on a line of its own to lp.args and
  // copies its input to lp.stdin.
  TempCwd::WriteFile(bin + "/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + cwd.path() + "/lp.args\ncat > " + cwd.path() +
                                      "/lp.stdin\n");
  ::chmod((bin + "/lp").c_str(), 0755);
  // The script's directory comes first so that it is found before a real lp; the system
  // directories stay for cat.
  env.Set("PATH", bin + ":/usr/bin:/bin");
  ports.Map("LPT1", "queue:front_desk");
  SetPort("LPT1");
  PrintOutcome outcome{};
  ASSERT_TRUE(harness.Run([&] {
    outcome = RunPrint(rt, PrintTarget{}, [&](PrintJob& job) {
      job.Line(kBoxLine);
      job.printer().Flush();
      EXPECT_FALSE(TempCwd::Exists("lp.stdin"));  // not before the run ends
    });
  }));
  EXPECT_EQ(outcome, PrintOutcome::kPrinted);
  EXPECT_EQ(TempCwd::ReadFile("lp.args"), "-d\nfront_desk\n");
  EXPECT_EQ(TempCwd::ReadFile("lp.stdin"), "\r\n" + kBoxLineUtf8);
}

TEST_F(PrintRunTest, FaultInTheBodyEndsTheRunAndPassesThrough) {
  ports.Map("LPT1", "file:" + cwd.path() + "/lpt1.prn");
  SetPort("LPT1");
  EXPECT_THROW(harness.Run([&] {
    RunPrint(rt, PrintTarget{"partial.txt"}, [&](PrintJob& job) {
      job.Line("before the fault");
      throw std::runtime_error("fault");
    });
  }),
               std::runtime_error);
  // The text printed before the throw is still delivered, and the switches and the port are back
  // once the exception has left RunPrint.
  EXPECT_EQ(TempCwd::ReadFile("partial.txt"), "\r\nbefore the fault");
  EXPECT_FALSE(rt.switches().printer);
  EXPECT_TRUE(rt.switches().console);
  EXPECT_EQ(rt.printer().target(), "LPT1");
}

TEST_F(PrintRunTest, EscapeStopsTheRun) {
  ports.Map("LPT1", "file:" + cwd.path() + "/lpt1.prn");
  SetPort("LPT1");
  PrintOutcome outcome{};
  int lines = 0;
  // Esc is queued ahead, so the first EscapePressed call already sees it: one line is printed, the
  // loop ends before ++lines, and the count stays 0.
  harness.Key("Esc");
  ASSERT_TRUE(harness.Run([&] {
    outcome = RunPrint(rt, PrintTarget{}, [&](PrintJob& job) {
      while (job.Line("line") && !job.EscapePressed()) ++lines;
    });
  }));
  EXPECT_EQ(outcome, PrintOutcome::kStopped);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(TempCwd::ReadFile("lpt1.prn"), "\r\nline");
}

}  // namespace
}  // namespace hal
