/*
 * Checks where console output is copied: the printer and the alternate file follow their own
 * switches, and the console switch decides only about the screen. The router reads the switches
 * from the Runtime at each call, so a test changes them between writes and compares the finished
 * files. The alternate file is also checked by itself, for opening, replacing and closing.
 */
#include "runtime/screen/output_router.h"

#include <gtest/gtest.h>

#include "runtime/output/alternate_file.h"
#include "runtime/output/printer.h"
#include "runtime/runtime.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

// The Runtime is declared before the router that is built on it, and the temporary directory
// before both, so the relative file names used here are created inside it.
class OutputRouterTest : public ::testing::Test {
 protected:
  OutputRouterTest() : router_(rt_) {
    rt_.printer().ports().set_environment([](const std::string&) { return std::nullopt; });
  }
  // ? items, as the console performs it.
  void Print(std::string_view items) {
    router_.NewLine();
    router_.Write(items);
  }
  TempCwd cwd_;
  Runtime rt_;
  OutputRouter router_;
};

TEST_F(OutputRouterTest, CopiesFollowTheSwitches) {
  ASSERT_TRUE(rt_.printer().SetPrinterTo("printer.txt"));
  ASSERT_TRUE(rt_.alternate().SetTo("alt.txt"));
  const struct {
    bool console, printer, alternate;
    const char* text;
  } steps[] = {
      {true, false, false, "screen only"},
      {true, true, false, "printer"},
      {false, false, true, "alternate while console off"},
      {false, true, true, "both"},
  };
  for (const auto& s : steps) {
    rt_.switches().console = s.console;
    rt_.switches().printer = s.printer;
    rt_.switches().alternate = s.alternate;
    EXPECT_EQ(router_.ScreenGetsOutput(), s.console);
    Print(s.text);
  }
  // The switches of the last step still hold, so this lands after "both" in the two files without
  // a line end between.
  router_.Write(" +more");  // ?? continues the line
  // An empty name ends printing to the file, which has to happen before its contents are compared.
  ASSERT_TRUE(rt_.printer().SetPrinterTo(""));
  ASSERT_TRUE(rt_.alternate().Close());
  EXPECT_EQ(TempCwd::ReadFile("printer.txt"), "\r\nprinter\r\nboth +more");
  EXPECT_EQ(TempCwd::ReadFile("alt.txt"), "\r\nalternate while console off\r\nboth +more");
  EXPECT_EQ(rt_.printer().prow(), 0);  // a new target starts again at row 0
}

TEST_F(OutputRouterTest, PrinterFailureIsReported) {
  ASSERT_TRUE(rt_.printer().SetPrinterTo("LPT2"));  // leads nowhere
  rt_.switches().printer = true;
  EXPECT_TRUE(router_.NewLine());  // collected, not yet due
  rt_.printer().Flush();
  // The failed Flush shows here: the same kind of call that was accepted while text was only being
  // collected now reports false.
  EXPECT_FALSE(router_.Write("x"));
  EXPECT_EQ(rt_.printer().failure(), Printer::Failure::kNotReady);
  rt_.printer().AbandonJob();
}

TEST(AlternateFile, SetToEmptiesAndClosing) {
  TempCwd cwd;
  TempCwd::WriteFile("Letter.Txt", "stale");
  AlternateFile alt;
  EXPECT_TRUE(alt.Write("nothing open: ignored"));
  // The name matches the existing file despite its different case. That file keeps its spelling
  // and is emptied, and no second one is made.
  ASSERT_TRUE(alt.SetTo("LETTER.TXT"));
  EXPECT_EQ(alt.path(), "Letter.Txt");
  EXPECT_EQ(TempCwd::ReadFile("Letter.Txt"), "");
  alt.NewLine();
  alt.Write("Dear Sir");
  ASSERT_TRUE(alt.SetTo("second.txt"));  // closes the first, opens another
  EXPECT_EQ(TempCwd::ReadFile("Letter.Txt"), "\r\nDear Sir");
  alt.Write("x");
  ASSERT_TRUE(alt.SetTo(""));
  EXPECT_FALSE(alt.is_open());
  EXPECT_EQ(TempCwd::ReadFile("second.txt"), "x");
  // The previous file is already closed, and a failed open leaves none open and keeps the error
  // number.
  EXPECT_FALSE(alt.SetTo("missing_dir/a.txt"));
  EXPECT_NE(alt.error(), 0);
  EXPECT_FALSE(alt.is_open());
}

}  // namespace
}  // namespace hal
