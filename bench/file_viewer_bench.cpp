// The text file viewer paging through a small file (1 MB) and a large one
// (1 GB) of listing lines: page down, page up and End near the end of each.
// The viewer reads only the lines it shows, so a page of the large file
// should cost what a page of the small one costs. As the floor to compare
// with, a plain pread() of the bytes one page holds at the same offsets.
//
// The large file is written once into the temporary directory (TMPDIR or
// /tmp) and removed at the end; set HALDOR_VIEWER_BENCH_MB to change its size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "runtime/output/file_handles.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/screen_buffer.h"
#include "ui/memo/text_file_viewer.h"
#include "ui/memo/text_line_reader.h"

namespace {

// The standard viewer window's text area: rows 3-19, columns 3-77.
constexpr hal::ui::TextArea kArea{3, 3, 19, 77};
constexpr int kLinesPerPage = kArea.bottom - kArea.top + 1;

int64_t LargeMegabytes() {
  const char* mb = std::getenv("HALDOR_VIEWER_BENCH_MB");
  const long n = mb != nullptr ? std::strtol(mb, nullptr, 10) : 0;
  return n > 0 ? n : 1024;
}

// A listing line of 60-odd characters, CR LF ended.
std::string ListingLine(int64_t n) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%10lld  Smith, John Q.   Acme Widget Corp.   Boston MA  555-0100\r\n",
                static_cast<long long>(n));
  return buf;
}

class GeneratedFile {
 public:
  explicit GeneratedFile(int64_t megabytes) {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr ? dir : "/tmp") + "/haldor_viewer_bench_" + std::to_string(getpid()) + "_" +
            std::to_string(megabytes) + ".txt";
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (f == nullptr) return;
    std::string block;
    int64_t written = 0;
    int64_t line = 1;
    const int64_t target = megabytes * 1024 * 1024;
    while (written < target) {
      block.clear();
      while (block.size() < (1 << 20)) block += ListingLine(line++);
      written += static_cast<int64_t>(std::fwrite(block.data(), 1, block.size(), f));
    }
    std::fclose(f);
    size_ = written;
  }
  ~GeneratedFile() { std::remove(path_.c_str()); }
  GeneratedFile(const GeneratedFile&) = delete;
  GeneratedFile& operator=(const GeneratedFile&) = delete;

  const std::string& path() const { return path_; }
  int64_t size() const { return size_; }

 private:
  std::string path_;
  int64_t size_ = 0;
};

GeneratedFile& File(int64_t megabytes) {
  static std::map<int64_t, std::unique_ptr<GeneratedFile>> files;
  auto& f = files[megabytes];
  if (!f) f = std::make_unique<GeneratedFile>(megabytes);
  return *f;
}

int64_t Megabytes(const benchmark::State& state) { return state.range(0) == 0 ? 1 : LargeMegabytes(); }

// A viewer over the file with its window filled from the line that starts
// a little before `offset`.
struct Viewer {
  Viewer(const GeneratedFile& file, int64_t offset) {
    handle = files.Open(file.path(), hal::FileHandleTable::kRead);
    reader = std::make_unique<hal::ui::TextLineReader>(files, handle);
    viewer = std::make_unique<hal::ui::TextFileViewer>(screen, *reader, kArea, 0x1F);
    reader->Seek(offset);
    reader->GoBackOneLine();
    viewer->Fill();
  }
  hal::ScreenBuffer screen;
  hal::FileHandleTable files;
  int handle = -1;
  std::unique_ptr<hal::ui::TextLineReader> reader;
  std::unique_ptr<hal::ui::TextFileViewer> viewer;
};

void SetLabel(benchmark::State& state, const GeneratedFile& file) {
  state.SetLabel(std::to_string(file.size() >> 20) + " MB");
}

// Page down through the last tenth of the file, starting over near its end.
void BM_PageDown(benchmark::State& state) {
  const GeneratedFile& file = File(Megabytes(state));
  const int64_t start = file.size() - file.size() / 10;
  Viewer v(file, start);
  int64_t restarts = 0;
  for (auto _ : state) {
    v.viewer->HandleKey(hal::key::kPgDn);
    if (v.viewer->end_of_file()) {
      ++restarts;
      state.PauseTiming();
      v.reader->set_end_of_file(false);
      v.reader->Seek(start);
      v.reader->GoBackOneLine();
      v.viewer->Fill();
      state.ResumeTiming();
    }
  }
  SetLabel(state, file);
  state.counters["restarts"] = static_cast<double>(restarts);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageDown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Page up from the end, starting over at the end when the first tenth is met.
void BM_PageUp(benchmark::State& state) {
  const GeneratedFile& file = File(Megabytes(state));
  Viewer v(file, file.size());
  for (auto _ : state) {
    v.viewer->HandleKey(hal::key::kPgUp);
    if (v.viewer->offsets().front() < file.size() / 10) {
      state.PauseTiming();
      v.reader->Seek(file.size());
      v.reader->GoBackOneLine();
      v.viewer->Fill();
      state.ResumeTiming();
    }
  }
  SetLabel(state, file);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageUp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Home then End: the jump from the first page to the last.
void BM_HomeEnd(benchmark::State& state) {
  const GeneratedFile& file = File(Megabytes(state));
  Viewer v(file, 0);
  for (auto _ : state) {
    v.viewer->HandleKey(hal::key::kHome);
    v.viewer->HandleKey(hal::key::kEnd);
  }
  SetLabel(state, file);
}
BENCHMARK(BM_HomeEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor: one pread() of the bytes a page holds, at the offsets page
// down visits.
void BM_PreadPage(benchmark::State& state) {
  const GeneratedFile& file = File(Megabytes(state));
  const int fd = ::open(file.path().c_str(), O_RDONLY);
  const int64_t page = static_cast<int64_t>(ListingLine(1).size()) * kLinesPerPage;
  const int64_t start = file.size() - file.size() / 10;
  int64_t at = start;
  std::string buf(static_cast<size_t>(page), '\0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(::pread(fd, buf.data(), buf.size(), at));
    at += page;
    if (at + page > file.size()) at = start;
  }
  ::close(fd);
  SetLabel(state, file);
}
BENCHMARK(BM_PreadPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  hal::bench::RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_PageDown", "BM_PreadPage"},
  });
  reporter.set_peer("a bare pread() of the page");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
