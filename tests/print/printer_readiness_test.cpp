// The port chooser, the readiness check with its "apparently not ready"
// menu, the status test and the printer-error box, on the headless screen.
#include "print/printer_readiness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/port_chooser.h"
#include "print/print_functions.h"
#include "print/printer_error_box.h"
#include "runtime/output/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/builtin_call.h"
#include "tests/support/printer_env.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::PrinterEnv;
using testing::TempCwd;

// Tests how a printer port is chosen, checked and reported as failing, with simulated devices and
// a headless screen. Keys are queued on the harness: a run to the end fails if something still
// waits for a key, while a start stops at the wait so that the test can look at the screen or
// change a device before continuing. The default port variable, the printer's target and the
// output switches carry the results from one step to the next. Many checks compare the screen with
// the blank one saved at the start, so windows have to put back what they covered.
class PrinterPortTest : public ::testing::Test {
 protected:
  PrinterPortTest() {
    // The printer error box still sounds its tones with this switch off, as its test counts them.
    rt.switches().bell = false;
    rt.console().Clear();
    blank = rt.console().screen().Save(0, 0, 24, 79);
  }
  bool Shows(std::string_view text) { return harness.Shows(text); }
  std::string DefaultPrinterPort() {
    const Value* v = rt.memvars().Find("_SUPERPRN");
    return v != nullptr && v->is_text() ? v->text() : "<none>";
  }
  // Runs the readiness check to its end with the keys queued; the screen
  // afterwards must be as before.
  bool Ready(std::string_view port) {
    bool ready = false;
    // With too few keys queued the run does not end, so a menu that should not have come up fails
    // here.
    EXPECT_TRUE(harness.Run([&] { ready = CheckPrinterReady(rt, port); })) << harness.Screen();
    EXPECT_EQ(rt.console().screen().Save(0, 0, 24, 79), blank);
    return ready;
  }

  // Members are built in this order: the directory comes first so that files land in it, and the
  // runtime precedes the harness and the ports, which refer to it.
  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  PrinterEnv ports{rt.printer()};
  std::string blank;
};

// The status has to equal 0x90; having its bits set is not enough. 0xD0 is 0x90 with 0x40 added
// and 0x98 is 0x90 with 0x08 added, and both are refused.
TEST_F(PrinterPortTest, StatusTestNeedsAnInstalledPortReportingExactlyReady) {
  struct Case {
    std::vector<std::pair<std::string, uint8_t>> devices;
    // Counted from zero: 0 asks for LPT1 and 2 for LPT3. Numbers below zero or past the installed
    // ports give false.
    int n;
    bool want;
  };
  const Case cases[] = {
      {{{"LPT1", 0x90}}, 0, true},
      {{{"LPT1", 0xD0}}, 0, false},  // acknowledge set as well
      {{{"LPT1", 0x98}}, 0, false},  // I/O error
      {{{"LPT2", 0x90}}, 1, false},  // one port installed: LPT2 is not below the count
      {{{"LPT1", 0x90}, {"LPT2", 0x90}}, 1, true},
      {{{"LPT1", 0x90}, {"LPT2", 0x90}, {"LPT3", 0x90}}, 2, true},
      {{{"LPT1", 0x90}}, 3, false},
      {{{"LPT1", 0x90}}, -1, false},
  };
  for (const Case& c : cases) {
    // A new runtime for each case, since devices left from an earlier one would change the number
    // of installed ports.
    Runtime fresh;
    PrinterEnv env(fresh.printer());
    for (const auto& [port, status] : c.devices) env.Device(port, status);
    EXPECT_EQ(IsParallelPortReady(fresh, c.n), c.want) << "n=" << c.n << " first status " << int(c.devices[0].second);
  }
}

// No keys are queued, so each answer must come without a menu. Case and outer blanks do not matter
// in a name, and a name that is no known port is false at once.
TEST_F(PrinterPortTest, ReadyPortsAndUnknownNamesNeedNoMenu) {
  ports.Device("LPT1", 0x90).Device("LPT2", 0x90).Map("COM1", "file:" + cwd.path() + "/serial.out");
  const struct {
    const char* port;
    bool want;
  } cases[] = {
      {"lpt2", true}, {" LPT1 ", true}, {"COM1", true},  // a serial port with a destination is not tested
      {"PRN", false}, {"", false},      {"LPT4", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Ready(c.port), c.want) << c.port;
}

TEST_F(PrinterPortTest, NotReadyMenuChoices) {
  // Only LPT1 is installed, so asking for LPT2 brings up the menu, and changing to LPT1 ends it
  // with success.
  ports.Device("LPT1", 0x90);
  struct Case {
    const char* port;
    std::vector<std::string_view> keys;
    bool want;
  };
  const Case cases[] = {
      {"LPT2", {"A"}, false},                                // Abort
      {"LPT2", {"Esc"}, false},      {"LPT2", {"I"}, true},  // Ignore
      {"COM1", {"A"}, false},                                // a COM port that leads nowhere asks too
      {"LPT2", {"C", "L"}, true},                            // Change Printer Port: LPT1 is ready
      {"LPT2", {"C", "Esc"}, false},                         // Esc in the chooser
  };
  for (const Case& c : cases) {
    for (std::string_view key : c.keys) {
      // A single character picks a choice by its first letter; longer texts name a key.
      if (key.size() == 1) {
        harness.Type(key);
      } else {
        harness.Key(key);
      }
    }
    EXPECT_EQ(Ready(c.port), c.want) << c.port << " " << c.keys[0];
  }
  EXPECT_EQ(DefaultPrinterPort(), "");  // the last case left the chooser with Esc
}

TEST_F(PrinterPortTest, TryAgainFindsThePrinterBackAndChangeTestsTheNewPortAtOnce) {
  ports.Device("LPT1", 0x20);  // out of paper
  bool ready = false;
  harness.Start([&] { ready = CheckPrinterReady(rt, "lpt1"); });
  EXPECT_TRUE(Shows("Printer (LPT1) apparently not ready")) << harness.Screen();
  for (const char* choice : {"Try again", "Abort", "Ignore", "Change Printer Port"}) EXPECT_TRUE(Shows(choice));
  // The paper is still out, so this try has to come back to the menu and not end the check.
  harness.Type("T");
  harness.Continue();
  ASSERT_FALSE(harness.finished());  // still out of paper: the menu again
  // The device changes while the menu waits; the next try reads the status afresh and succeeds.
  ports.Device("LPT1", 0x90);
  harness.Type("T");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_TRUE(ready);

  // Changing to a ready LPT2 returns at once; changing to COM1 with a
  // destination too.
  ports.Device("LPT1", 0x20).Device("LPT2", 0x90).Map("COM1", "file:" + cwd.path() + "/serial.out");
  // C opens the chooser, where one step down from LPT1 is LPT2.
  harness.Type("C").Key("Down").Key("Enter");
  EXPECT_TRUE(Ready("LPT1"));
  EXPECT_EQ(DefaultPrinterPort(), "LPT2");
  EXPECT_EQ(rt.printer().target(), "LPT2");
  // The first C opens the chooser and the second picks COM1 by its first letter. The check is
  // asked about LPT1 again, whatever the default port has become.
  harness.Type("C").Type("C");
  EXPECT_TRUE(Ready("LPT1"));
  EXPECT_EQ(DefaultPrinterPort(), "COM1");
}

// The title is on row 8, the three ports on rows 9 to 11 and the lower edge on row 12. A choice is
// returned, stored as the default port and set as the printer's target.
TEST_F(PrinterPortTest, ChooserOffersTheDefaultPortsAndDirectsTheChannel) {
  std::string chosen;
  harness.Start([&] { chosen = ChoosePrinterPort(rt); });
  EXPECT_EQ(harness.Text(8, 32, 14), "[Printer Port]");
  EXPECT_EQ(harness.Text(9, 34, 4), "LPT1");
  EXPECT_EQ(harness.Text(10, 34, 4), "LPT2");
  EXPECT_EQ(harness.Text(11, 34, 4), "COM1");
  EXPECT_EQ(harness.Text(13, 30, 17), std::string(17, ' '));  // the window ends on row 12
  harness.Key("Down").Key("Enter");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(chosen, "LPT2");
  EXPECT_EQ(DefaultPrinterPort(), "LPT2");
  EXPECT_EQ(rt.printer().target(), "LPT2");
  EXPECT_EQ(rt.console().screen().Save(0, 0, 24, 79), blank);

  // Esc does not keep the LPT2 chosen before: the stored default becomes empty and the target goes
  // back to LPT1.
  harness.Key("Esc");
  ASSERT_TRUE(harness.Run([&] { chosen = ChoosePrinterPort(rt); }));
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(DefaultPrinterPort(), "");
  EXPECT_EQ(rt.printer().target(), "LPT1");  // the default port
}

// The chooser returns whatever name was picked from the caller's list, but only a port may become
// the target. The target stays LPT1, so no later output can go to a file of that name.
TEST_F(PrinterPortTest, ChoosingANameThatIsNoPortCreatesNoFile) {
  const std::vector<std::string> names = {"LPT3", "victim.txt"};
  std::string chosen;
  harness.Key("Down").Key("Enter");
  ASSERT_TRUE(harness.Run([&] { chosen = ChoosePrinterPort(rt, names); }));
  EXPECT_EQ(chosen, "victim.txt");
  EXPECT_EQ(rt.printer().target(), "LPT1");
  EXPECT_FALSE(TempCwd::Exists("victim.txt"));

  // From an expression text only port names are offered.
  RegisterPrintFunctions(rt.functions());
  // "/tmp/x" is left out of the window, so Enter on the first line picks "com1", which is returned
  // as it was written.
  harness.Key("Enter");
  Value result;
  ASSERT_TRUE(harness.Run([&] {
    result = CallBuiltin(rt, "PRNPORT", {Value::Chars("/tmp/x"), Value::Chars("com1")});
  }));
  EXPECT_EQ(result.text(), "com1");
}

TEST_F(PrinterPortTest, PrintedProceduresAreCallableFromTexts) {
  RegisterPrintFunctions(rt.functions());
  ports.Device("LPT1", 0x90);
  EXPECT_TRUE(CallBuiltin(rt, "ISPRN", {Value::Number(0)}).logical());
  EXPECT_FALSE(CallBuiltin(rt, "ISPRN", {Value::Number(1)}).logical());
  // The number must come as a number; the text "0" is not converted.
  EXPECT_FALSE(CallBuiltin(rt, "ISPRN", {Value::Chars("0")}).logical());
  EXPECT_TRUE(CallBuiltin(rt, "P_READY", {}).logical());  // LPT1 by default
  // A number does not name a port here, so the default LPT1 is tested. LPT2 is not installed and
  // could not give true.
  EXPECT_TRUE(CallBuiltin(rt, "P_READY", {Value::Number(2)}).logical());
  EXPECT_FALSE(CallBuiltin(rt, "P_READY", {Value::Chars("PRN")}).logical());
}

// A ready printer brings up no box and turns on one switch: the device switch unless the caller
// asks for the other. Each switch is reset in between, so the next check sees only what its own
// call did.
TEST_F(PrinterPortTest, PrinterErrorBox) {
  ports.Device("LPT1", 0x90);
  EXPECT_TRUE(ConfirmPrinterOk(rt));
  EXPECT_TRUE(rt.switches().device_printer);
  EXPECT_FALSE(rt.switches().printer);
  rt.switches().device_printer = false;
  EXPECT_TRUE(ConfirmPrinterOk(rt, PrintOkSwitch::kPrinter));
  EXPECT_TRUE(rt.switches().printer);
  EXPECT_FALSE(rt.switches().device_printer);
  rt.switches().printer = false;

  ports.Device("LPT1", 0x18);                // selected, I/O error
  rt.console().keyboard().set_last_key(27);  // an Esc from before does not abort
  bool ok = true;
  // Tones are counted from here, since the harness keeps a running total: two for each time the
  // box waits.
  const int bells = harness.bells();
  harness.Start([&] { ok = ConfirmPrinterOk(rt); });
  ASSERT_FALSE(harness.finished());
  EXPECT_TRUE(Shows("Printer Error"));
  EXPECT_EQ(harness.Text(10, 13, 52), "Common problems include: out of paper, paper jammed,");
  EXPECT_EQ(harness.Text(11, 13, 53), "off-line, printer unplugged, cable loose or unplugged");
  EXPECT_EQ(harness.Text(12, 13, 53), "Please check your printer and press any key to resume");
  EXPECT_EQ(harness.Text(13, 17, 45), "(Press Esc key to abort this print operation)");
  EXPECT_EQ(harness.bells() - bells, 2);
  harness.Type("x");  // not ready yet: two more tones, another wait
  harness.Continue();
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.bells() - bells, 4);
  harness.Key("Esc");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_FALSE(ok);
  // Giving up turns on no printer switch, and the console stays on.
  EXPECT_FALSE(rt.switches().device_printer);
  EXPECT_TRUE(rt.switches().console);
  EXPECT_EQ(rt.console().screen().Save(0, 0, 24, 79), blank);

  harness.Start([&] { ok = ConfirmPrinterOk(rt, PrintOkSwitch::kPrinter); });
  // The printer becomes ready while the box is waiting. The key only prompts a new test, which now
  // succeeds and turns on the switch asked for.
  ports.Device("LPT1", 0x90);
  harness.Type("x");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_TRUE(ok);
  EXPECT_TRUE(rt.switches().printer);
}

}  // namespace
}  // namespace hal
