/*
 * Sorts fixed-length records in bounded memory by writing sorted runs to temporary files and
 * merging them on demand. Records gather in one buffer, and an array of small items, not the
 * records themselves, is what gets sorted. A full buffer becomes a run; if none was needed, the
 * output is read straight through the sorted items. Otherwise the runs are merged in groups until
 * one last merge can take them all, and that merge happens lazily as records are asked for. The
 * calls must come in the order Add, Finish, Next, which the finished_ flag enforces.
 */
#include "runtime/storage/index/external_sorter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/core/cp437_collation.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/full_io.h"

namespace hal {

namespace {

// The 8 bytes at `p` (fewer when the record ends sooner, padded with zero)
// as a big-endian word, so that comparing words compares the bytes.
uint64_t LoadWord(const uint8_t* p, size_t available) {
  if (available >= 8) {
    // The swap assumes a little-endian machine, where a plain load puts the first byte lowest and
    // word order would not be byte order.
    uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
  }
  uint64_t v = 0;
  // The first byte goes into the top 8 bits: the two bytes 01 02 give 0x0102000000000000.
  for (size_t i = 0; i < available; ++i) v |= uint64_t{p[i]} << (56 - 8 * i);
  return v;
}

// LoadWord() of the base letters of the bytes at `p` (cp437_collation.h),
// `collated` of them; the bytes beyond count as zero.
uint64_t LoadBaseLetterWord(const uint8_t* p, size_t collated) {
  if (collated >= 8) {
    uint64_t raw;
    std::memcpy(&raw, p, 8);
    // With no byte of 0x80 or above the raw bytes serve as their own base letters, so the lookup
    // per byte is skipped for plain text.
    if ((raw & 0x8080808080808080ull) == 0) return __builtin_bswap64(raw);  // no accented letter
  }
  uint64_t v = 0;
  for (size_t i = 0; i < 8 && i < collated; ++i) v |= uint64_t{Cp437BaseLetter(p[i])} << (56 - 8 * i);
  return v;
}

// memcmp(a, b, n) < 0 for the bytes from `from` on, a word at a time.
bool TailLess(const uint8_t* a, const uint8_t* b, size_t from, size_t n) {
  for (size_t i = from; i < n; i += 8) {
    // The last word may be partial. Both sides are padded alike, so the padding cannot decide the
    // comparison.
    uint64_t x = LoadWord(a + i, n - i), y = LoadWord(b + i, n - i);
    if (x != y) return x < y;
  }
  return false;
}

// Reports errno as it stands, so it has to be called straight after the failing operation, before
// anything else can change it.
[[noreturn]] void ThrowIo(const char* what) {
  throw RuntimeFault(FaultKind::kOther, std::string(what) + ": " + std::strerror(errno));
}

void WriteAll(int fd, const uint8_t* data, size_t n) {
  if (!WriteFully(fd, data, n)) ThrowIo("Cannot write temporary sort file");
}

// Bytes gathered before a write to a run file.
constexpr size_t kRunWriteBytes = size_t{1} << 20;

// Records of `size` bytes gathered into writes of about kRunWriteBytes to a
// run file.
class RunWriter {
 public:
  // The extra `size` bytes leave room for the record that crosses the threshold: Add() flushes
  // only after copying, when filled_ can be up to size - 1 past kRunWriteBytes. Nothing is flushed
  // on destruction, so the user must call Flush() at the end or lose the tail.
  RunWriter(int fd, size_t size) : fd_(fd), size_(size), buffer_(kRunWriteBytes + size) {}

  // Adds one record, writing the gathered ones when there are enough.
  void Add(const uint8_t* record) {
    std::memcpy(buffer_.data() + filled_, record, size_);
    filled_ += size_;
    if (filled_ >= kRunWriteBytes) Flush();
  }

  // Writes the records gathered.
  void Flush() {
    WriteAll(fd_, buffer_.data(), filled_);
    filled_ = 0;
  }

 private:
  int fd_;
  size_t size_;
  SystemMemoryBlock buffer_;
  size_t filled_ = 0;
};

}  // namespace

// A sorted run in an anonymous temporary file.
struct ExternalSorter::Run {
  // The file already has no name, so closing this descriptor is what gives its disk space back.
  FileDescriptor fd;
  uint64_t records = 0;
};

// Merges sorted runs: each run is read through its own buffer, and a binary
// heap of the runs' current records picks the smallest.
class ExternalSorter::Merger {
 public:
  // Takes over the runs and loads the first block of each. `buffer_bytes` is the share of one run,
  // not of the whole merge.
  Merger(const ExternalSorter& sorter, std::vector<std::unique_ptr<Run>> runs, size_t record_size, size_t buffer_bytes)
      : sorter_(sorter), runs_(std::move(runs)), record_size_(record_size) {
    size_t per_run = buffer_bytes / record_size_;
    // With large records or many runs the share could fall to a few records or none; the floor of
    // 64 keeps reads reasonable, even if the merge then goes over its memory budget.
    if (per_run < 64) per_run = 64;
    readers_.resize(runs_.size());
    for (size_t i = 0; i < runs_.size(); ++i) {
      Reader& r = readers_[i];
      r.run = runs_[i].get();
      r.buffer = SystemMemoryBlock(per_run * record_size_);
      // Writing the run left the file offset at its end, so it is rewound before the sequential
      // reads.
      if (::lseek(r.run->fd.get(), 0, SEEK_SET) < 0) ThrowIo("Cannot read temporary sort file");
      // A run without records never enters the heap, so each index in the heap has a current
      // record to compare.
      if (Refill(r)) heap_.push_back(i);
    }
    std::make_heap(heap_.begin(), heap_.end(), Greater{this});
  }
  Merger(const Merger&) = delete;
  Merger& operator=(const Merger&) = delete;

  // Moving past the record returned last time is put off until this call, because a refill would
  // overwrite the bytes the caller is still reading. That run is out of the heap meanwhile and
  // goes back only if it has another record.
  bool Next(const uint8_t** record) {
    if (pending_ != kNone) {
      Reader& r = readers_[pending_];
      r.pos += record_size_;
      bool more = r.pos < r.filled || Refill(r);
      if (more) {
        heap_.push_back(pending_);
        std::push_heap(heap_.begin(), heap_.end(), Greater{this});
      }
      pending_ = kNone;
    }
    if (heap_.empty()) return false;
    std::pop_heap(heap_.begin(), heap_.end(), Greater{this});
    pending_ = heap_.back();
    heap_.pop_back();
    *record = Current(readers_[pending_]);
    return true;
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  struct Reader {
    Run* run = nullptr;
    SystemMemoryBlock buffer;
    size_t filled = 0;
    size_t pos = 0;
    uint64_t left = 0;
    bool started = false;
  };
  // The standard heap functions keep the largest element in front, so the reversed comparison
  // brings the smallest record there. It holds a pointer to the merger, which therefore must not
  // be copied.
  struct Greater {
    Merger* m;
    bool operator()(size_t a, size_t b) const {
      return m->sorter_.Compare(m->Current(m->readers_[a]), m->Current(m->readers_[b])) > 0;
    }
  };

  const uint8_t* Current(const Reader& r) const { return r.buffer.data() + r.pos; }

  // Loads the next block of a run and returns false when the run is used up. Called only once the
  // block before has been consumed, since it overwrites the buffer from the start.
  bool Refill(Reader& r) {
    if (!r.started) {
      r.left = r.run->records;
      r.started = true;
    }
    if (r.left == 0) return false;
    size_t want = r.buffer.size() / record_size_;
    if (want > r.left) want = static_cast<size_t>(r.left);
    size_t bytes = want * record_size_;
    size_t got = 0;
    if (!ReadFully(r.run->fd.get(), r.buffer.data(), bytes, &got)) ThrowIo("Cannot read temporary sort file");
    // The number of records is known from writing the run, so a short read is an error and not the
    // normal end.
    if (got < bytes) throw RuntimeFault(FaultKind::kOther, "Temporary sort file ended early");
    r.left -= want;
    r.filled = bytes;
    r.pos = 0;
    return true;
  }

  const ExternalSorter& sorter_;
  std::vector<std::unique_ptr<Run>> runs_;
  size_t record_size_;
  std::vector<Reader> readers_;
  std::vector<size_t> heap_;
  size_t pending_ = kNone;
};

// Brings the options into usable ranges instead of rejecting them. No buffer is allocated yet, so
// an unused sorter costs little.
ExternalSorter::ExternalSorter(size_t record_size, ExternalSorterOptions options)
    : record_size_(record_size == 0 ? 1 : record_size), options_(std::move(options)) {
  if (options_.collated_prefix > record_size_) options_.collated_prefix = record_size_;
  // Merging one run at a time would never lower their number, and the loop in Finish() would not
  // end.
  if (options_.max_fan_in < 2) options_.max_fan_in = 2;
  // Each record needs its own bytes and a SortItem. With 64 MiB, 14-byte records and 24-byte
  // items, 67108864 / 38 gives 1766022 records per run.
  run_capacity_ = options_.memory_bytes / (record_size_ + sizeof(SortItem));
  if (run_capacity_ < 1024) run_capacity_ = 1024;
  // SortItem::index has 32 bits, so a run must not hold more records than it can number.
  if (run_capacity_ > UINT32_MAX) run_capacity_ = UINT32_MAX;
}

ExternalSorter::~ExternalSorter() = default;

void ExternalSorter::Add(const void* record) {
  if (finished_) throw RuntimeFault(FaultKind::kOther, "ExternalSorter::Add after Finish");
  // The spill waits for the record that no longer fits, so an input of exactly run_capacity_
  // records still stays in memory.
  if (buffered_ == run_capacity_) SpillBuffer();
  size_t at = buffered_ * record_size_;
  if (buffer_.data() == nullptr) {
    // The whole run is allocated once, so the buffer never moves (a copy
    // would hold it twice); its memory is taken from the system only as
    // the records fill it, so small sorts stay small.
    buffer_ = SystemMemoryBlock(run_capacity_ * record_size_);
  }
  std::memcpy(buffer_.data() + at, record, record_size_);
  ++buffered_;
  ++count_;
}

// Must give the same order as the comparisons in SortBuffer(), or the merge would be fed runs it
// considers unsorted.
int ExternalSorter::Compare(const uint8_t* a, const uint8_t* b) const {
  const size_t collated = options_.collated_prefix;
  if (collated == 0) return std::memcmp(a, b, record_size_);
  const int c = Cp437CollatedCompare(a, b, collated);
  return c != 0 ? c : std::memcmp(a + collated, b + collated, record_size_ - collated);
}

// Sorts the items and leaves the records where they are; readers then reach them through
// Items()[i].index.
void ExternalSorter::SortBuffer() {
  if (items_.data() == nullptr) items_ = SystemMemoryBlock(run_capacity_ * sizeof(SortItem));
  item_count_ = buffered_;
  SortItem* const items = Items();
  const uint8_t* base = buffer_.data();
  const size_t size = record_size_;
  if (options_.collated_prefix > 0) {
    const size_t collated = options_.collated_prefix;
    for (size_t i = 0; i < buffered_; ++i) {
      const uint8_t* rec = base + i * size;
      // Base letters only give a first, coarse order. Bytes after the collated ones are left out
      // of the words, as they must not count before the full collation has been settled.
      items[i] = SortItem{LoadBaseLetterWord(rec, collated),
                          collated > 8 ? LoadBaseLetterWord(rec + 8, collated - 8) : 0, static_cast<uint32_t>(i)};
    }
    std::sort(items, items + item_count_, [base, size, collated](const SortItem& a, const SortItem& b) {
      if (a.prefix0 != b.prefix0) return a.prefix0 < b.prefix0;
      if (a.prefix1 != b.prefix1) return a.prefix1 < b.prefix1;
      const uint8_t* x = base + size_t{a.index} * size;
      const uint8_t* y = base + size_t{b.index} * size;
      // Equal words do not mean equal keys here, since an accented letter and its base letter give
      // the same word, so the whole record is compared even when it is short.
      const int c = Cp437CollatedCompare(x, y, collated);
      return c != 0 ? c < 0 : std::memcmp(x + collated, y + collated, size - collated) < 0;
    });
    return;
  }
  for (size_t i = 0; i < buffered_; ++i) {
    const uint8_t* rec = base + i * size;
    items[i] = SortItem{LoadWord(rec, size), size > 8 ? LoadWord(rec + 8, size - 8) : 0, static_cast<uint32_t>(i)};
  }
  std::sort(items, items + item_count_, [base, size](const SortItem& a, const SortItem& b) {
    if (a.prefix0 != b.prefix0) return a.prefix0 < b.prefix0;
    if (a.prefix1 != b.prefix1) return a.prefix1 < b.prefix1;
    // Up to 16 bytes the two words hold the entire record, so equal words mean equal records.
    if (size <= 16) return false;
    return TailLess(base + size_t{a.index} * size, base + size_t{b.index} * size, 16, size);
  });
}

std::unique_ptr<ExternalSorter::Run> ExternalSorter::NewRunFile() {
  std::string pattern = options_.temp_dir.empty() ? std::string(".") : options_.temp_dir;
  pattern += "/.sortrun.XXXXXX";
  // mkstemp() writes the chosen name into its argument, so it needs a writable, zero-terminated
  // copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    throw RuntimeFault(
        FaultKind::kOpenFailed,
        "Cannot create temporary sort file in " + pattern.substr(0, pattern.size() - 16) + ": " + std::strerror(errno));
  }
  ::unlink(name.data());
  auto run = std::make_unique<Run>();
  run->fd.reset(fd);
  return run;
}

// Turns the buffered records into a run and empties the buffer for reuse; both memory blocks stay
// allocated for the next run.
void ExternalSorter::SpillBuffer() {
  SortBuffer();
  std::unique_ptr<Run> run = NewRunFile();
  RunWriter out(run->fd.get(), record_size_);
  const SortItem* const items = Items();
  for (size_t i = 0; i < item_count_; ++i) out.Add(buffer_.data() + size_t{items[i].index} * record_size_);
  out.Flush();
  run->records = buffered_;
  runs_.push_back(std::move(run));
  ++runs_written_;
  buffered_ = 0;
  item_count_ = 0;
}

// Merges a group into one new run. The inputs belong to the merger, so their files are closed and
// their space freed when it goes out of scope.
std::unique_ptr<ExternalSorter::Run> ExternalSorter::MergeRuns(std::vector<std::unique_ptr<Run>> runs) {
  std::unique_ptr<Run> out = NewRunFile();
  uint64_t total = 0;
  // The total and the memory share are taken before the runs are moved into the merger, after
  // which `runs` can no longer be relied on.
  for (const auto& r : runs) total += r->records;
  size_t per_reader = options_.memory_bytes / (runs.size() + 1);
  Merger merger(*this, std::move(runs), record_size_, per_reader);
  RunWriter writer(out->fd.get(), record_size_);
  const uint8_t* rec;
  while (merger.Next(&rec)) writer.Add(rec);
  writer.Flush();
  out->records = total;
  ++runs_written_;
  return out;
}

void ExternalSorter::Finish() {
  if (finished_) return;
  finished_ = true;
  if (runs_.empty()) {
    SortBuffer();
    next_item_ = 0;
    return;
  }
  if (buffered_ > 0) SpillBuffer();
  // The merge readers get their memory from the same budget, so the collecting buffers go first.
  buffer_.Release();
  items_.Release();
  // Each pass replaces every group of up to max_fan_in runs by one. With a fan-in of 64, 129 runs
  // become groups of 64, 64 and 1, so 3 runs are left for the final merge.
  while (runs_.size() > options_.max_fan_in) {
    std::vector<std::unique_ptr<Run>> merged;
    for (size_t i = 0; i < runs_.size(); i += options_.max_fan_in) {
      size_t end = std::min(runs_.size(), i + options_.max_fan_in);
      std::vector<std::unique_ptr<Run>> group;
      for (size_t j = i; j < end; ++j) group.push_back(std::move(runs_[j]));
      // A group of one is already sorted and is passed on without being rewritten.
      merged.push_back(group.size() == 1 ? std::move(group[0]) : MergeRuns(std::move(group)));
    }
    runs_ = std::move(merged);
  }
  size_t per_reader = options_.memory_bytes / (runs_.size() + 1);
  // This last merge writes no file; its records are produced as Next() asks for them.
  merger_ = std::make_unique<Merger>(*this, std::move(runs_), record_size_, per_reader);
  runs_.clear();
}

bool ExternalSorter::Next(const uint8_t** record) {
  if (!finished_) throw RuntimeFault(FaultKind::kOther, "ExternalSorter::Next before Finish");
  // A merger exists only if something was spilled; otherwise the buffer and its sorted items are
  // still in place.
  if (merger_) return merger_->Next(record);
  if (next_item_ >= item_count_) return false;
  *record = buffer_.data() + size_t{Items()[next_item_++].index} * record_size_;
  return true;
}

}  // namespace hal
