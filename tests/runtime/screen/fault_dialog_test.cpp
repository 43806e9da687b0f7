/*
 * Checks the dialogs that report a fault, a failed open and a printer that is not ready, all on
 * row 0 of the screen. The harness plays the user: a body started on it runs until it wants a key
 * that has not been typed, and the test then looks at the screen or types an answer. Yes makes the
 * dialog return so that the caller can try again, and no leaves it by throwing ProgramEnd. The
 * output switches are turned to the screen for the question and put back after a yes.
 */
#include "runtime/screen/fault_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/program_end.h"
#include "runtime/output/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/failure_messages.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

// The order of the members matters: the temporary directory comes first, so it exists before the
// Runtime and outlives it, and the screen and dialog are built on a Runtime that is already there.
class FaultDialogTest : public ::testing::Test {
 protected:
  FaultDialogTest() {
    // No port is mapped to anything, so a printer port leads nowhere whatever the environment of
    // the machine running the tests says.
    rt.printer().ports().set_environment([](const std::string&) { return std::nullopt; });
  }
  // Sets each switch to the opposite of what ExpectScreenOutput looks for, so that check can pass
  // only if the dialog changed all four.
  void PrintingEverywhere() {
    rt.switches().device_printer = true;
    rt.switches().printer = true;
    rt.switches().alternate = true;
    rt.switches().console = false;
  }
  void ExpectScreenOutput() {
    EXPECT_FALSE(rt.switches().device_printer);
    EXPECT_FALSE(rt.switches().printer);
    EXPECT_FALSE(rt.switches().alternate);
    EXPECT_TRUE(rt.switches().console);
  }

  TempCwd cwd;
  Runtime rt;
  ScreenHarness screen{rt};
  FaultDialog dialog{rt};
};

TEST_F(FaultDialogTest, UnhandledFaultIsReportedOnRowZero) {
  // The row is filled first, so any part the message fails to clear would show up behind it.
  rt.console().Say(0, 0, std::string(80, '#'));
  PrintingEverywhere();
  MemvarStore::Frame frame(rt.memvars(), "X_SAY4");
  EXPECT_EQ(dialog.ReportUnhandled("Undefined variable: MFOO"), 1);
  EXPECT_EQ(screen.TrimmedLine(0), "Proc X_SAY4 line 0, Undefined variable: MFOO");
  ExpectScreenOutput();
}

TEST_F(FaultDialogTest, OpenFailureAsksToRetry) {
  PrintingEverywhere();
  MemvarStore::Frame frame(rt.memvars(), "SFLB_READL");
  // The question waits for an answer.
  EXPECT_FALSE(screen.Run([&] { dialog.OnOpenFailure("LABELS.LBL", 2); }));
  // The message is 38 characters long; the two blanks after it make up the 40 columns read.
  EXPECT_EQ(screen.Text(0, 0, 40), "Proc SFLB_READL line 0, LABELS.LBL (2)  ");
  EXPECT_EQ(screen.Text(0, 65, 12), "Retry? (Y/N)");
  ExpectScreenOutput();

  // Keys other than Y and N in either case are passed over until one of those comes. The split
  // string keeps the 3 out of the hex escape before it.
  const struct {
    const char* keys;
    bool retried;
  } answers[] = {{"Y", true},
                 {"y", true},
                 {"N", false},
                 {"n", false},
                 {"q\r\x1b"
                  "3y",
                  true},
                 {"xyz", true},
                 {" n", false}};
  for (const auto& a : answers) {
    // Set again on every pass, because the dialog before it turned the switches to the screen.
    PrintingEverywhere();
    screen.Type(a.keys);
    bool retried = false;
    bool ended = false;
    EXPECT_TRUE(screen.Run([&] {
      // ProgramEnd is caught inside the body, so Run reports a finished body for both answers and
      // the two flags tell them apart.
      try {
        dialog.OnOpenFailure("LABELS.LBL", 2);
        retried = true;
      } catch (const ProgramEnd& e) {
        ended = e.status() != 0;
      }
    })) << a.keys;
    EXPECT_EQ(retried, a.retried) << a.keys;
    EXPECT_EQ(ended, !a.retried) << a.keys;
    if (retried) {
      // Row 0 is cleared and printing goes on as it was set.
      EXPECT_EQ(screen.TrimmedLine(0), "") << a.keys;
      EXPECT_TRUE(rt.switches().printer) << a.keys;
      EXPECT_TRUE(rt.switches().device_printer) << a.keys;
    }
  }
}

TEST_F(FaultDialogTest, LongFileNameStopsShortOfTheQuestion) {
  const std::string name = "/a/very/long/directory/name/that/goes/on/and/on/CONTACTS.DBF";
  EXPECT_FALSE(screen.Run([&] { dialog.OnOpenFailure(name, 13); }));
  const std::string full = OpenFailureMessage("", 0, name, 13);
  // Makes sure the text really is too long. It has 79 characters, of which columns 0 to 64 show
  // the first 65 and the question keeps its place at 65.
  ASSERT_GT(full.size(), 65u);
  EXPECT_EQ(screen.Text(0, 0, 65), full.substr(0, 65));
  EXPECT_EQ(screen.Text(0, 65, 12), "Retry? (Y/N)");
}

TEST_F(FaultDialogTest, PrinterNotReadyRetriesUntilDelivered) {
  ASSERT_TRUE(rt.printer().SetPrinterTo("LPT3"));  // leads nowhere
  rt.printer().Write("held for the printer");
  // Naming the port succeeded; only sending fails, and the text stays held for a later try.
  ASSERT_FALSE(rt.printer().Flush());
  rt.switches().printer = true;

  screen.Start([&] { dialog.OnPrinterNotReady(); });
  EXPECT_EQ(screen.Text(0, 0, 31), "Proc  line 0, printer not ready");
  EXPECT_EQ(screen.Text(0, 65, 12), "Retry? (Y/N)");
  ExpectScreenOutput();
  // Retry while the port still leads nowhere: asked again.
  screen.Type("Y");
  screen.Continue();
  EXPECT_FALSE(screen.finished());
  EXPECT_EQ(screen.Text(0, 65, 12), "Retry? (Y/N)");
  // The printer comes on line.
  const std::string out = cwd.path() + "/lpt3.out";
  rt.printer().ports().set_environment([out](const std::string& name) -> std::optional<std::string> {
    if (name == "HALDOR_LPT3") return "file:" + out;
    return std::nullopt;
  });
  screen.Type("y");
  screen.Continue();
  EXPECT_TRUE(screen.finished());
  EXPECT_TRUE(rt.switches().printer);
  // The job is ended before the file is read. The text must be there exactly once, although
  // sending it was tried several times.
  ASSERT_TRUE(rt.printer().EndJob());
  EXPECT_EQ(TempCwd::ReadFile("lpt3.out"), "held for the printer");
}

TEST_F(FaultDialogTest, PrinterNotReadyAnsweredNoGivesUpTheJob) {
  ASSERT_TRUE(rt.printer().SetPrinterTo("LPT3"));
  rt.printer().Write("never printed");
  ASSERT_FALSE(rt.printer().Flush());
  screen.Type("n");
  bool ended = false;
  EXPECT_TRUE(screen.Run([&] {
    try {
      dialog.OnPrinterNotReady();
    } catch (const ProgramEnd&) {
      ended = true;
    }
  }));
  EXPECT_TRUE(ended);
  // Giving up drops the held text and clears the failure, so neither is left over after the
  // program has ended.
  EXPECT_EQ(rt.printer().pending(), 0u);
  EXPECT_EQ(rt.printer().failure(), Printer::Failure::kNone);
}

}  // namespace
}  // namespace hal
