// Export and import of contacts as vCard, against abook's conversion of
// the same file in the same run: abook reads our vCard file and writes its
// own address book (the peer of our import), and reads that book and
// writes a vCard file (the peer of our export). Default 100,000 contacts
// (--rows=N). abook runs as a child process; our side runs in this process
// on a data directory under /tmp, in shared use, each contact one write
// with its three index entries.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "bench/bench_support.h"
#include "bench/contact_rows.h"
#include "contacts/installation.h"
#include "exchange/contact_card.h"
#include "exchange/contact_export.h"
#include "exchange/contact_import.h"
#include "exchange/contact_vcard.h"
#include "exchange/output_target.h"
#include "exchange/progress_line.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"

namespace hal::bench {
namespace {

size_t g_rows = 100000;
std::string g_root;  // the benchmark's scratch directory

std::string VcardFile() { return g_root + "/contacts.vcf"; }

// Contact i with the fields an address book uses filled.
ContactCard BenchContact(uint64_t i) {
  const ContactRow row = MakeContactRow(i);
  ContactCard c;
  c.text[kAcct] = row.acct;
  c.text[kFirst] = row.first;
  c.text[kMi] = row.mi;
  c.text[kLast] = row.last;
  c.text[kCompany] = row.company;
  c.text[kBaddr1] = std::to_string(1 + i % 999) + " Main Street";
  c.text[kBcity] = row.bcity;
  c.text[kBstate] = "MA";
  c.text[kBzip] = "02110";
  char phone[32];
  std::snprintf(phone, sizeof phone, "(617) 555-%04llu", static_cast<unsigned long long>(i % 10000));
  c.text[kBphone] = phone;
  c.text[kHphone] = phone;
  if (i % 10 == 0) c.comments = "Met at the fair.\nCall in spring.";
  c.date = DayNumber(2026, 1, 1);
  return c;
}

void WriteVcardFile() {
  std::ofstream out(VcardFile(), std::ios::binary);
  std::string text;
  for (uint64_t i = 0; i < g_rows; ++i) {
    text.clear();
    AppendContactVcard(BenchContact(i), &text);
    out << text;
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A fresh data directory; returns its path.
std::string FreshDataDirectory(const char* name) {
  const std::string dir = g_root + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  PrepareDataDirectory(dir);
  return dir;
}

// Runs a program and waits; false when it did not exit with 0.
bool RunPeer(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Changes to `dir` for the life of the object.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

void BM_ImportContacts(benchmark::State& state) {
  const std::string text = ReadFile(VcardFile());
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = FreshDataDirectory("import");
    InDirectory here(dir);
    Runtime rt;
    ProgressLine quiet(stderr, false, "");
    state.ResumeTiming();
    ContactImportReport report = ImportContacts(rt, text, {}, quiet);
    if (report.added != g_rows) state.SkipWithError(("import: " + report.error).c_str());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * g_rows));
}

void BM_ExportContacts(benchmark::State& state) {
  InDirectory here(g_root + "/import");  // the table the import filled
  for (auto _ : state) {
    Runtime rt;
    std::string error;
    std::unique_ptr<OutputTarget> out = OutputTarget::Open(g_root + "/ours_out.vcf", &error);
    ProgressLine quiet(stderr, false, "");
    ContactExportResult result = ExportContacts(rt, ContactFormat::kVcard, "", *out, quiet);
    if (result.error.empty()) result.error = out->Finish();
    if (!result.error.empty() || result.exported != g_rows) state.SkipWithError(("export: " + result.error).c_str());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * g_rows));
}

void BM_AbookVcardToBook(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(g_root + "/book.abook");
    state.ResumeTiming();
    if (!RunPeer({"abook", "--convert", "--informat", "vcard", "--infile", VcardFile(), "--outformat", "abook",
                  "--outfile", g_root + "/book.abook"}))
      state.SkipWithError("abook failed or is not installed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * g_rows));
}

void BM_AbookBookToVcard(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(g_root + "/abook_out.vcf");  // abook writes no file that exists
    state.ResumeTiming();
    if (!RunPeer({"abook", "--convert", "--informat", "abook", "--infile", g_root + "/book.abook", "--outformat",
                  "vcard", "--outfile", g_root + "/abook_out.vcf"}))
      state.SkipWithError("abook failed or is not installed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * g_rows));
}

}  // namespace
}  // namespace hal::bench

int main(int argc, char** argv) {
  using namespace hal::bench;
  g_rows = RowsSetting(&argc, argv, 100000);
  char root[] = "/tmp/haldor-exchange-bench-XXXXXX";
  if (mkdtemp(root) == nullptr) return 1;
  g_root = root;
  WriteVcardFile();
  // Each side once: the import fills the table the export reads, abook's
  // book is read by its own export.
  benchmark::RegisterBenchmark("BM_ImportContacts", BM_ImportContacts)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_AbookVcardToBook", BM_AbookVcardToBook)
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ExportContacts", BM_ExportContacts)->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_AbookBookToVcard", BM_AbookBookToVcard)
      ->Iterations(3)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"BM_ImportContacts", "BM_AbookVcardToBook"}, {"BM_ExportContacts", "BM_AbookBookToVcard"}});
  reporter.set_peer("abook");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(g_root);
  return 0;
}
