#include "runtime/output/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <thread>

#include "runtime/output/printer_status.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

PrinterPorts::Environment EnvTable(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// Puts a directory of fake spooler commands first on PATH (and, with
// `only`, alone on it, so a real spooler on the machine cannot answer).
class FakeSpooler {
 public:
  FakeSpooler(const std::string& dir, bool only) : dir_(dir + "/bin") {
    ::mkdir(dir_.c_str(), 0755);
    const char* path = ::getenv("PATH");
    old_path_ = path != nullptr ? path : "";
    std::string new_path = only ? dir_ : dir_ + ":" + old_path_;
    ::setenv("PATH", new_path.c_str(), 1);
  }
  ~FakeSpooler() { ::setenv("PATH", old_path_.c_str(), 1); }

  // A command `name` running the shell `body`.
  void Install(const std::string& name, const std::string& body) {
    std::string file = dir_ + "/" + name;
    TempCwd::WriteFile(file, "#!/bin/sh\n" + body + "\n");
    ::chmod(file.c_str(), 0755);
  }
  // An `lp` that records its arguments (one a line) and its input, and
  // exits with `status`.
  void InstallRecordingLp(const std::string& log_dir, int status = 0) {
    Install("lp", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + log_dir + "/lp.args\n/bin/cat > " + log_dir +
                      "/lp.stdin\nexit " + std::to_string(status));
  }

 private:
  std::string dir_;
  std::string old_path_;
};

class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() { printer_.ports().set_environment(EnvTable({})); }
  TempCwd cwd_;
  Printer printer_;
};

TEST_F(PrinterTest, PrintedListBeginsWithEmptyLine) {
  ASSERT_TRUE(printer_.SetPrinterTo("list.txt"));
  EXPECT_TRUE(printer_.target_is_file());
  for (const char* line : {"Smith", "Jones"}) {
    printer_.NewLine();
    printer_.Write(line);
  }
  printer_.Write(" (end)");
  EXPECT_EQ(printer_.prow(), 2);
  EXPECT_EQ(printer_.pcol(), 11);
  ASSERT_TRUE(printer_.SetPrinterTo(""));  // closes the file
  EXPECT_EQ(printer_.target(), "LPT1");
  EXPECT_EQ(TempCwd::ReadFile("list.txt"), "\r\nSmith\r\nJones (end)");
}

TEST_F(PrinterTest, SetPrinterToEmptiesExistingFileAtOnce) {
  TempCwd::WriteFile("REPORT.TXT", "old contents of the report");
  ASSERT_TRUE(printer_.SetPrinterTo("  report.txt  "));  // blanks around, other case
  EXPECT_EQ(printer_.target(), "REPORT.TXT");
  EXPECT_EQ(TempCwd::ReadFile("REPORT.TXT"), "");
  EXPECT_FALSE(TempCwd::Exists("report.txt"));
  printer_.NewLine();
  printer_.Write("new");
  ASSERT_TRUE(printer_.EndJob());
  EXPECT_EQ(TempCwd::ReadFile("REPORT.TXT"), "\r\nnew");
  // Output after the job ended continues the same file.
  printer_.NewLine();
  printer_.Write("more");
  ASSERT_TRUE(printer_.EndJob());
  EXPECT_EQ(TempCwd::ReadFile("REPORT.TXT"), "\r\nnew\r\nmore");
}

TEST_F(PrinterTest, SetPrinterToFileThatCannotBeCreated) {
  EXPECT_FALSE(printer_.SetPrinterTo("no_such_dir/out.txt"));
  EXPECT_EQ(printer_.failure(), Printer::Failure::kOpen);
  EXPECT_EQ(printer_.error(), ENOENT);
  printer_.Write("x");
  EXPECT_FALSE(printer_.Flush());
  EXPECT_EQ(printer_.failure(), Printer::Failure::kOpen);
  EXPECT_FALSE(printer_.IsReady());
  // The failed file does not hold the printer.
  EXPECT_TRUE(printer_.SetPrinterTo("good.txt"));
  printer_.Write("y");
  ASSERT_TRUE(printer_.EndJob());
  EXPECT_EQ(TempCwd::ReadFile("good.txt"), "y");
}

struct SayCase {
  const char* name;
  std::vector<std::tuple<int, int, std::string>> says;
  std::string bytes;
  int prow, pcol;
};

TEST_F(PrinterTest, SayPositioning) {
  // clang-format off
  const SayCase cases[] = {
      {"first line reached with CR LF pairs", {{2, 3, "Hi"}}, "\r\n\r\n   Hi", 2, 5},
      {"right on the same row moves with blanks", {{0, 0, "ab"}, {0, 5, "cd"}}, "ab   cd", 0, 7},
      {"column to the left overprints", {{1, 0, "Name: Smith"}, {1, 6, "Jones"}},
       "\r\nName: Smith\r      Jones", 1, 11},
      {"row above ejects first", {{5, 0, "x"}, {2, 1, "y"}}, "\r\n\r\n\r\n\r\n\r\nx\f\r\n\r\n y", 2, 2},
      {"same position again returns the carriage", {{0, 0, "abc"}, {0, 0, "___"}}, "abc\r___", 0, 3},
      {"negative positions count as 0", {{-3, -1, "z"}}, "z", 0, 1},
  };
  // clang-format on
  int n = 0;
  for (const SayCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = "say" + std::to_string(n++) + ".txt";
    ASSERT_TRUE(printer_.SetPrinterTo(file));
    for (const auto& [row, col, text] : c.says) printer_.SayAt(row, col, text);
    EXPECT_EQ(printer_.prow(), c.prow);
    EXPECT_EQ(printer_.pcol(), c.pcol);
    ASSERT_TRUE(printer_.EndJob());
    EXPECT_EQ(TempCwd::ReadFile(file), c.bytes);
  }
}

TEST_F(PrinterTest, EjectAndControlCharactersMoveThePosition) {
  ASSERT_TRUE(printer_.SetPrinterTo("out.prn"));
  printer_.NewLine();
  printer_.Write("abc");
  printer_.NewLine();
  EXPECT_EQ(printer_.prow(), 2);
  printer_.Eject();
  EXPECT_EQ(printer_.prow(), 0);
  EXPECT_EQ(printer_.pcol(), 0);
  printer_.Write("\r\n\r\n");  // a top margin written as one text
  EXPECT_EQ(printer_.prow(), 2);
  printer_.SayAt(2, 4, "x");  // already on row 2: no more line breaks
  ASSERT_TRUE(printer_.EndJob());
  EXPECT_EQ(TempCwd::ReadFile("out.prn"), "\r\nabc\r\n\f\r\n\r\n    x");
}

TEST_F(PrinterTest, NewTargetStartsAtRowZero) {
  ASSERT_TRUE(printer_.SetPrinterTo("a.txt"));
  printer_.SayAt(10, 10, "x");
  ASSERT_TRUE(printer_.SetPrinterTo("b.txt"));
  EXPECT_EQ(printer_.prow(), 0);
  EXPECT_EQ(printer_.pcol(), 0);
}

TEST_F(PrinterTest, PortWithoutDestinationKeepsOutputUntilRetry) {
  ASSERT_TRUE(printer_.SetPrinterTo("lpt3"));
  EXPECT_EQ(printer_.target(), "LPT3");
  EXPECT_EQ(printer_.Status(), kPrinterNoDestination);
  EXPECT_FALSE(printer_.IsReady());
  printer_.NewLine();
  printer_.Write("kept");
  EXPECT_FALSE(printer_.Flush());
  EXPECT_EQ(printer_.failure(), Printer::Failure::kNotReady);
  EXPECT_EQ(printer_.pending(), 6u);
  // The job cannot be left behind by pointing the printer elsewhere...
  EXPECT_FALSE(printer_.SetPrinterTo("other.txt"));
  EXPECT_EQ(printer_.target(), "LPT3");
  // ...but goes out once the port leads somewhere.
  std::string file = cwd_.path() + "/lpt3.out";
  printer_.ports().set_environment(EnvTable({{"HALDOR_LPT3", "file:" + file}}));
  EXPECT_TRUE(printer_.RetryPending());
  EXPECT_EQ(printer_.failure(), Printer::Failure::kNone);
  ASSERT_TRUE(printer_.EndJob());
  EXPECT_EQ(TempCwd::ReadFile(file), "\r\nkept");
}

TEST_F(PrinterTest, AbandonedJobIsDropped) {
  ASSERT_TRUE(printer_.SetPrinterTo("LPT2"));
  printer_.Write("lost on purpose");
  EXPECT_FALSE(printer_.Flush());
  printer_.AbandonJob();
  EXPECT_EQ(printer_.pending(), 0u);
  EXPECT_TRUE(printer_.SetPrinterTo("after.txt"));
}

TEST_F(PrinterTest, PortMappedToFileAppendsEachJob) {
  std::string file = cwd_.path() + "/printer.log";
  TempCwd::WriteFile(file, "earlier|");
  printer_.ports().set_environment(EnvTable({{"HALDOR_COM1", "file:" + file}}));
  ASSERT_TRUE(printer_.SetPrinterTo("com1"));
  EXPECT_TRUE(printer_.IsReady());
  printer_.Write("one|");
  ASSERT_TRUE(printer_.SetPrinterTo("COM1"));
  printer_.Write("two");
  ASSERT_TRUE(printer_.EndJob());
  EXPECT_EQ(TempCwd::ReadFile(file), "earlier|one|two");
}

TEST_F(PrinterTest, DeviceDestinationWritesToFifoReader) {
  std::string fifo = cwd_.path() + "/lp0";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  printer_.ports().set_environment(EnvTable({{"HALDOR_LPT1", "device:" + fifo}}));
  // Nobody reads the FIFO: the device cannot be reached.
  EXPECT_EQ(printer_.Status(), kPrinterUnreachable);
  printer_.Write("x");
  EXPECT_FALSE(printer_.Flush());
  printer_.AbandonJob();

  std::string received;
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(printer_.Status(), kPrinterReady);  // a FIFO is no parallel port: ready when it opens
  printer_.NewLine();
  printer_.Write("to the device");
  printer_.Eject();
  ASSERT_TRUE(printer_.EndJob());
  char buf[256];
  ssize_t n;
  while ((n = ::read(reader, buf, sizeof buf)) > 0) received.append(buf, static_cast<size_t>(n));
  ::close(reader);
  EXPECT_EQ(received, "\r\nto the device\f");
}

TEST_F(PrinterTest, DeviceDestinationOnPlainFile) {
  std::string dev = cwd_.path() + "/fake_device";
  TempCwd::WriteFile(dev, "");
  printer_.ports().set_environment(EnvTable({{"HALDOR_LPT2", "device:" + dev}}));
  ASSERT_TRUE(printer_.SetPrinterTo("LPT2"));
  EXPECT_TRUE(printer_.IsReady());
  printer_.Write("page");
  ASSERT_TRUE(printer_.EndJob());
  EXPECT_EQ(TempCwd::ReadFile(dev), "page");
}

TEST_F(PrinterTest, SpoolerJobGoesToLpOnClose) {
  FakeSpooler spooler(cwd_.path(), /*only=*/true);
  spooler.InstallRecordingLp(cwd_.path());
  printer_.ports().set_environment(EnvTable({{"HALDOR_LPT1", "queue:front_desk"}}));
  ASSERT_TRUE(printer_.SetPrinterTo("LPT1"));
  EXPECT_TRUE(printer_.IsReady());
  std::string body = "\r\nline with \x01 control\f";
  body.push_back('\0');
  printer_.Write(body);
  EXPECT_FALSE(TempCwd::Exists("lp.args"));  // nothing is submitted before the job ends
  ASSERT_TRUE(printer_.SetPrinterTo(""));
  EXPECT_EQ(TempCwd::ReadFile("lp.args"), "-d\nfront_desk\n");
  EXPECT_EQ(TempCwd::ReadFile("lp.stdin"), body);

  // A job with no output is never submitted.
  ::unlink("lp.args");
  ASSERT_TRUE(printer_.EndJob());
  ASSERT_TRUE(printer_.SetPrinterTo("LPT1"));
  EXPECT_FALSE(TempCwd::Exists("lp.args"));
}

TEST_F(PrinterTest, RefusedSpoolerJobIsKeptForRetry) {
  FakeSpooler spooler(cwd_.path(), /*only=*/true);
  spooler.InstallRecordingLp(cwd_.path(), /*status=*/1);
  printer_.ports().set_environment(EnvTable({{"HALDOR_LPT1", "queue:"}}));
  spooler.Install("lpstat", "echo 'system default destination: main'");
  printer_.Write("job");
  EXPECT_FALSE(printer_.EndJob());
  EXPECT_EQ(printer_.failure(), Printer::Failure::kNotReady);
  spooler.InstallRecordingLp(cwd_.path(), /*status=*/0);
  EXPECT_TRUE(printer_.RetryPending());
  EXPECT_EQ(TempCwd::ReadFile("lp.args"), "");  // default queue: lp without -d
  EXPECT_EQ(TempCwd::ReadFile("lp.stdin"), "job");
}

// A queue gets text it can print: CP437 box lines and letters as UTF-8,
// control codes unchanged; a raw queue, a port's file and a device get the
// bytes as written.
TEST_F(PrinterTest, QueuesGetUtf8UnlessRaw) {
  FakeSpooler spooler(cwd_.path(), /*only=*/true);
  spooler.InstallRecordingLp(cwd_.path());
  const std::string job = "\r\n\xDA\xC4\xBF \xAB Jos\x82\x1B(s3B\f";
  const struct {
    const char* destination;
    std::string want;
  } cases[] = {
      {"queue:front", "\r\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 \xC2\xBD Jos\xC3\xA9\x1B(s3B\f"},
      {"queue-raw:front", job},
  };
  for (const auto& c : cases) {
    printer_.ports().set_environment(EnvTable({{"HALDOR_LPT1", c.destination}}));
    ASSERT_TRUE(printer_.SetPrinterTo("LPT1"));
    printer_.Write(job);
    ASSERT_TRUE(printer_.EndJob());
    EXPECT_EQ(TempCwd::ReadFile("lp.stdin"), c.want) << c.destination;
  }
  printer_.ports().set_environment(EnvTable({{"HALDOR_LPT2", "file:" + cwd_.path() + "/port.prn"}}));
  ASSERT_TRUE(printer_.SetPrinterTo("LPT2"));
  printer_.Write(job);
  ASSERT_TRUE(printer_.EndJob());
  EXPECT_EQ(TempCwd::ReadFile("port.prn"), job);
}

TEST_F(PrinterTest, UserTextFileMayTakeUtf8) {
  ASSERT_TRUE(printer_.SetPrinterTo("list.txt", TextEncoding::kUtf8));
  printer_.NewLine();
  printer_.Write("\xC9\xCD\xBB \xAB");
  ASSERT_TRUE(printer_.SetPrinterTo("bytes.txt"));
  printer_.NewLine();
  printer_.Write("\xC9\xCD\xBB \xAB");
  ASSERT_TRUE(printer_.SetPrinterTo(""));
  EXPECT_EQ(TempCwd::ReadFile("list.txt"), "\r\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xC2\xBD");
  EXPECT_EQ(TempCwd::ReadFile("bytes.txt"), "\r\n\xC9\xCD\xBB \xAB");
}

// A file that stops taking bytes in the middle of a character's UTF-8 form
// (a size limit, a full disk) gets the rest of that character first when
// the output is retried, so the text arrives whole.
TEST_F(PrinterTest, Utf8TextCutMidCharacterIsCompletedOnRetry) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old_action {};
  ::sigaction(SIGXFSZ, &ignore, &old_action);
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  ASSERT_TRUE(printer_.SetPrinterTo("cut.txt", TextEncoding::kUtf8));
  rlimit small = old_limit;
  small.rlim_cur = 7;  // "\r\n" and two and a half characters of two bytes
  ::setrlimit(RLIMIT_FSIZE, &small);
  printer_.NewLine();
  printer_.Write("\x82\x82\x82\x82");  // é é é é
  EXPECT_FALSE(printer_.Flush());
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &old_action, nullptr);
  EXPECT_TRUE(printer_.RetryPending());
  ASSERT_TRUE(printer_.SetPrinterTo(""));
  EXPECT_EQ(TempCwd::ReadFile("cut.txt"), "\r\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST(PrinterPorts, DefaultQueueFromSpooler) {
  TempCwd cwd;
  FakeSpooler spooler(cwd.path(), /*only=*/true);
  using Kind = PrinterDestination::Kind;
  PrinterPorts ports(EnvTable({}));
  // No spooler at all.
  EXPECT_EQ(ports.DestinationOf("LPT1").kind, Kind::kNone);
  EXPECT_EQ(ports.Status("LPT1"), kPrinterNoDestination);

  spooler.InstallRecordingLp(cwd.path());
  spooler.Install("lpstat", "echo 'no system default destination'");
  ports.set_environment(EnvTable({}));
  EXPECT_EQ(ports.DestinationOf("LPT1").kind, Kind::kNone);

  spooler.Install("lpstat", "echo 'system default destination: Office_2'");
  ports.set_environment(EnvTable({}));
  EXPECT_EQ(ports.DestinationOf("LPT1"), (PrinterDestination{Kind::kQueue, "Office_2"}));
  EXPECT_EQ(ports.Status("lpt1"), kPrinterReady);
  EXPECT_EQ(ports.DestinationOf("LPT2").kind, Kind::kNone);  // only LPT1 has a default
  // The answer is remembered: a changed spooler is not asked again.
  spooler.Install("lpstat", "echo 'system default destination: other'");
  EXPECT_EQ(ports.DefaultQueue(), "Office_2");

  // A default queue whose name could pass for an option is not used.
  spooler.Install("lpstat", "echo 'system default destination: -oevil'");
  ports.set_environment(EnvTable({}));
  EXPECT_EQ(ports.DestinationOf("LPT1").kind, Kind::kNone);
}

TEST(PrinterPorts, EnvironmentMapping) {
  using Kind = PrinterDestination::Kind;
  PrinterPorts ports(EnvTable({{"HALDOR_LPT1", "none"},
                               {"HALDOR_LPT2", "device:/no/such/dev/lp1"},
                               {"HALDOR_LPT3", "Queue:labels"},
                               {"HALDOR_COM1", "bogus"}}));
  // clang-format off
  const struct {
    const char* port;
    PrinterDestination want;
  } cases[] = {
      {"LPT1", {}},
      {"LPT2", {Kind::kDevice, "/no/such/dev/lp1"}},
      {"LPT3", {Kind::kQueue, "labels"}},
      {"COM1", {}},     // unreadable text leads nowhere
      {"PRN.TXT", {}},  // not a port
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    EXPECT_EQ(ports.DestinationOf(c.port), c.want);
  }
  EXPECT_EQ(PrinterPorts::VariableFor("COM1"), "HALDOR_COM1");
  // The readiness test numbers parallel ports from 0.
  EXPECT_EQ(ports.ParallelStatus(0), kPrinterNoDestination);  // LPT1: none
  EXPECT_EQ(ports.ParallelStatus(1), kPrinterUnreachable);    // LPT2: the device does not open
  EXPECT_EQ(ports.ParallelStatus(3), kPrinterNoDestination);
}

TEST(PrinterPorts, PortNames) {
  const struct {
    const char* typed;
    const char* port;
  } cases[] = {{"LPT1", "LPT1"}, {"lpt2", "LPT2"}, {" Lpt3  ", "LPT3"}, {"com1", "COM1"}, {"LPT4", ""}, {"COM2", ""},
               {"lpt1.txt", ""}, {"", ""},         {"LPT", ""}};
  for (const auto& c : cases) EXPECT_EQ(PrinterPorts::PortName(c.typed), c.port) << c.typed;
}

TEST(PrinterDestination, Parsing) {
  using Kind = PrinterDestination::Kind;
  const struct {
    const char* text;
    std::optional<PrinterDestination> want;
  } cases[] = {
      {"file:/var/spool/out.prn", PrinterDestination{Kind::kFile, "/var/spool/out.prn"}},
      {"  FILE:/tmp/x  ", PrinterDestination{Kind::kFile, "/tmp/x"}},
      {"device:/dev/usb/lp0", PrinterDestination{Kind::kDevice, "/dev/usb/lp0"}},
      {"queue:Front-Desk.2", PrinterDestination{Kind::kQueue, "Front-Desk.2"}},
      {"queue:", PrinterDestination{Kind::kQueue, ""}},
      {"queue-raw:Laser_PCL", PrinterDestination{Kind::kQueue, "Laser_PCL", true}},
      {"Queue-Raw:", PrinterDestination{Kind::kQueue, "", true}},
      {"queue-raw:-x", std::nullopt},
      {"NONE", PrinterDestination{}},
      {"queue:-dother", std::nullopt},  // would read as an option of lp
      {"queue:a b", std::nullopt},
      {"queue:a;rm", std::nullopt},
      {"file:", std::nullopt},
      {"device:", std::nullopt},
      {"/dev/lp0", std::nullopt},
      {"tcp:host:9100", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDestination(c.text), c.want) << c.text;
}

TEST(PrinterStatus, ParallelRegisterMapping) {
  const struct {
    int reg;
    uint8_t status;
  } cases[] = {
      {0xDF, 0x90},  // idle, selected, no error: ready (low bits ignored)
      {0x98, 0xD0},  // acknowledge line active as well: not ready
      {0xF8, 0xB0},  // out of paper
      {0x58, 0x10},  // busy
      {0xD0, 0x98},  // error line active
      {0xC8, 0x80},  // not selected (off line)
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusFromParallelRegister(c.reg), c.status) << std::hex << c.reg;
    EXPECT_EQ(IsPrinterReady(StatusFromParallelRegister(c.reg)), c.status == 0x90);
  }
}

}  // namespace
}  // namespace hal
