// IndexSet: opening the indexes of a table with their checks, building and
// rebuilding them, and filing the table's changes in them.
#include "runtime/storage/index_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/file_names.h"
#include "runtime/core/full_io.h"
#include "runtime/core/memory_release.h"
#include "runtime/core/path_names.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/dbf/record_batches.h"
#include "runtime/storage/index/index_builder.h"
#include "runtime/storage/index/index_format.h"
#include "runtime/storage/index/index_key.h"
#include "runtime/storage/upper_fields_key.h"
#include "runtime/storage/work_area_internal.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

// The header of an index file that IndexFile::Open refused, when it can
// still be read: a file left "not clean" by a crash, or with a damaged
// page, keeps a sound header, and one of the older format its key text.
bool ReadRawIndexHeader(const std::string& path, IndexHeader* out) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return false;
  std::string bytes(kMaxIndexPageSize, '\0');
  size_t n = 0;
  ReadFullyAt(fd.get(), bytes.data(), bytes.size(), 0, &n);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (n >= kIndexHeaderFixedSize + 4 && DecodeIndexHeader(data, n, out).empty()) return true;
  return DecodeOldIndexHeader(data, n, out);
}

// The cause in a fault from IndexFile::Open, without the file's name.
std::string DamageIn(const RuntimeFault& fault) {
  std::string what = fault.what();
  const size_t at = what.find(" is damaged: ");
  if (at != std::string::npos) return "damaged: " + what.substr(at + 13);
  if (what.find("interrupted update") != std::string::npos) return "left in the middle of an update";
  return what;
}

// The definition an open index file was built with.
IndexDefinition DefinitionOf(const IndexFile& file) {
  IndexDefinition definition;
  definition.key_expression = file.key_expression();
  definition.key_type = file.key_type();
  definition.key_length = file.key_length();
  definition.unique = file.unique();
  return definition;
}

// Records read at once by a build whose keys are computed on several
// threads, and how many batches each thread may have waiting: the batches
// alive at once stay within a few megabytes beside the sort budget.
constexpr size_t kBuildBatchBytes = size_t{1} << 20;
constexpr size_t kBatchesQueued = 3;

// The one pass of a threaded build: a reader hands each batch of records to
// every consumer; a consumer takes them in order from its own queue. The
// reader waits while some queue is full; a consumer that fails stops the
// reader and the others. The batches' buffers are made once, on the thread
// that makes the pipeline, and go round: the reader swaps the records it
// read into a free one, and the last consumer done with a batch hands it
// back, so the pass allocates no buffer on the reader's or the consumers'
// threads.
class BatchPipeline {
 public:
  struct Batch {
    uint32_t first = 0;
    uint32_t count = 0;
    std::string bytes;
    size_t unfinished = 0;  // consumers still to use it
  };
  // Hands on a batch of `count` records from `first`, swapping `bytes` for
  // a free buffer of the pipeline's (whose old contents mean nothing);
  // false when the pipeline was stopped.
  using Push = std::function<bool(uint32_t first, uint32_t count, std::string& bytes)>;

  // A pipeline to `consumers` consumers whose batches hold up to
  // `batch_bytes` each.
  BatchPipeline(size_t consumers, size_t batch_bytes) : queues_(consumers) {
    // A consumer's queue holds at most kBatchesQueued batches and it uses
    // one more, and none is alive that the slowest consumer is done with:
    // one more than that is never short.
    batches_.resize(kBatchesQueued + 1);
    for (Batch& b : batches_) {
      b.bytes.reserve(batch_bytes);
      free_.push_back(&b);
    }
  }
  BatchPipeline(const BatchPipeline&) = delete;
  BatchPipeline& operator=(const BatchPipeline&) = delete;

  // Runs `read`, which pushes every batch, then ends the input (also when
  // `read` throws, which passes on).
  void Produce(const std::function<void(const Push&)>& read) {
    struct End {
      BatchPipeline* p;
      ~End() {
        std::lock_guard<std::mutex> hold(p->mutex_);
        p->ended_ = true;
        p->changed_.notify_all();
      }
    } end{this};
    read([this](uint32_t first, uint32_t count, std::string& bytes) {
      std::unique_lock<std::mutex> hold(mutex_);
      changed_.wait(hold, [&] { return stopped_ || (!AnyQueueFull() && !free_.empty()); });
      if (stopped_) return false;
      Batch* batch = free_.back();
      free_.pop_back();
      batch->first = first;
      batch->count = count;
      batch->bytes.swap(bytes);
      batch->unfinished = queues_.size();
      for (auto& q : queues_) q.push_back(batch);
      changed_.notify_all();
      return true;
    });
  }

  // Calls `use` with each batch for consumer `c`, in order, until the input
  // ends. When `use` throws, stops the pipeline and passes the fault on.
  void Consume(size_t c, const std::function<void(const Batch&)>& use) {
    try {
      for (;;) {
        Batch* batch = nullptr;
        {
          std::unique_lock<std::mutex> hold(mutex_);
          changed_.wait(hold, [&] { return stopped_ || ended_ || !queues_[c].empty(); });
          if (stopped_ || queues_[c].empty()) return;
          batch = queues_[c].front();
          queues_[c].pop_front();
          changed_.notify_all();
        }
        use(*batch);
        std::lock_guard<std::mutex> hold(mutex_);
        if (--batch->unfinished == 0) {
          free_.push_back(batch);
          changed_.notify_all();
        }
      }
    } catch (...) {
      std::lock_guard<std::mutex> hold(mutex_);
      stopped_ = true;
      changed_.notify_all();
      throw;
    }
  }

 private:
  bool AnyQueueFull() const {
    for (const auto& q : queues_) {
      if (q.size() >= kBatchesQueued) return true;
    }
    return false;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Batch> batches_;  // every batch; their addresses stay put
  std::vector<Batch*> free_;
  std::vector<std::deque<Batch*>> queues_;
  bool ended_ = false;
  bool stopped_ = false;
};

// Runs work(0) .. work(n-1), each on a thread of its own but the first,
// which runs on the calling thread; then, in order, calls before_wait(t)
// (when given) and waits for work(t). Rethrows the first exception a work
// threw, once all have ended.
void RunOnThreads(size_t n, const std::function<void(size_t)>& work,
                  const std::function<void(size_t)>& before_wait = nullptr) {
  std::vector<std::exception_ptr> errors(n);
  auto guarded = [&](size_t t) {
    try {
      work(t);
    } catch (...) {
      errors[t] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(n);
  for (size_t t = 1; t < n; ++t) threads.emplace_back(guarded, t);
  if (before_wait) before_wait(0);
  guarded(0);
  for (size_t t = 1; t < n; ++t) {
    if (before_wait) before_wait(t);
    threads[t - 1].join();
  }
  for (const std::exception_ptr& e : errors) {
    if (e) std::rethrow_exception(e);
  }
}

}  // namespace

IndexSet::IndexSet(Runtime& rt, RecordEvaluator evaluate) : rt_(rt), evaluate_(std::move(evaluate)) {}

IndexSet::~IndexSet() = default;

// --- the table -----------------------------------------------------------------

void IndexSet::Attach(DbfTable& table, const IndexOptions& options) {
  auto lock = std::make_unique<IndexLock>(table.path(), table.exclusive(), &rt_.work_areas().read_leases());
  lock_ = std::move(lock);
  table_ = &table;
  options_ = options;
  indexes_.clear();
  order_ = 0;
  read_checked_.reset();
}

std::string IndexSet::CloseAll() {
  std::string error;
  for (auto& index : indexes_) {
    try {
      index->file->Close();
    } catch (const RuntimeFault& f) {
      if (error.empty()) error = f.what();
    }
  }
  indexes_.clear();
  order_ = 0;
  read_checked_.reset();
  return error;
}

void IndexSet::Detach() {
  table_ = nullptr;
  lock_.reset();
}

// --- opening and building ------------------------------------------------------

std::string IndexSet::FileName(const std::string& file) const { return WithDefaultExtension(file, kExtension); }

void IndexSet::ComputeKey(Expression& key, KeyType type, size_t length, std::string_view record, uint32_t recno,
                          std::string* out) {
  EncodeKey(evaluate_(key, record, recno), type, length, out);
}

void IndexSet::ComputeKey(const OpenIndex& index, std::string_view record, uint32_t recno, std::string* out) {
  ComputeKey(*index.key, index.file->key_type(), index.file->key_length(), record, recno, out);
}

void IndexSet::Flush() {
  for (auto& index : indexes_) index->file->Flush();
}

void IndexSet::BuildInto(const std::vector<OpenIndex*>& targets, const std::vector<IndexDefinition>& definitions,
                         const std::function<void(size_t)>& writing) {
  if (targets.empty()) return;
  // Taken before the table is read: a change during the build (there is
  // none under the write lock) would show at the next open.
  const TableFigures figures = CurrentFigures();
  const size_t n = targets.size();
  IndexOptions o = options_;
  // The sort budget is shared among the builds that run together.
  o.sort_memory = std::max<size_t>(size_t{8} << 20, o.sort_memory / n);
  std::vector<std::unique_ptr<IndexBuilder>> builders;
  std::vector<std::optional<UpperFieldsKey>> fast(n);
  bool all_fast = true;
  for (size_t i = 0; i < n; ++i) {
    builders.push_back(std::make_unique<IndexBuilder>(targets[i]->path, definitions[i], o));
    builders.back()->RecordTable(figures);
    if (definitions[i].key_type == KeyType::kCharacter) {
      fast[i] = PlanUpperFieldsKey(definitions[i].key_expression, *table_);
    }
    if (!fast[i]) all_fast = false;
  }
  auto add_records = [&](size_t t, uint32_t first, uint32_t count, std::string_view bytes, std::string* key) {
    const size_t length = static_cast<size_t>(table_->record_length());
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t recno = first + i;
      const std::string_view record = bytes.substr(size_t{i} * length, length);
      if (fast[t]) {
        ComputeUpperFieldsKey(*fast[t], record, definitions[t].key_length, key);
      } else {
        ComputeKey(*targets[t]->key, definitions[t].key_type, definitions[t].key_length, record, recno, key);
      }
      builders[t]->Add(*key, recno);
    }
  };
  if (all_fast && n > 1 && std::thread::hardware_concurrency() > 1) {
    // Keys the evaluator need not compute are computed by one thread per
    // index, each taking the batches of the one pass from a queue of its
    // own, so that one index's sorting a full run does not hold up the
    // others.
    BatchPipeline pipeline(n, kBuildBatchBytes);
    batch_.reserve(kBuildBatchBytes);  // here, not on the reader's thread
    RunOnThreads(n + 1, [&](size_t t) {
      if (t == n) {  // the reader
        pipeline.Produce([&](const BatchPipeline::Push& push) {
          for (RecordBatches batches(*table_, 1, table_->record_count(), &batch_, kBuildBatchBytes); batches.Next();) {
            if (!push(batches.first(), batches.count(), batch_)) return;
          }
        });
        return;
      }
      std::string key;
      pipeline.Consume(t, [&](const BatchPipeline::Batch& b) { add_records(t, b.first, b.count, b.bytes, &key); });
    });
  } else {
    std::vector<std::string> keys(n);
    for (RecordBatches batches(*table_, 1, table_->record_count(), &batch_, kScanBatchBytes); batches.Next();) {
      for (size_t t = 0; t < n; ++t) add_records(t, batches.first(), batches.count(), batch_, &keys[t]);
    }
  }
  std::string().swap(batch_);
  // Each builder sorts and writes its file on a thread of its own; the
  // progress line of file t goes up before waiting for it. The builder
  // writes aside and renames over the old file; the old handle (if any) is
  // dropped only once the new file is in place.
  if (options_.io) {
    // A file layer of the caller's (a test's) is not asked to serve several
    // threads: one file after another.
    for (size_t t = 0; t < n; ++t) {
      if (writing) writing(t);
      builders[t]->Write();
    }
  } else {
    RunOnThreads(
        n, [&](size_t t) { builders[t]->Write(); },
        [&](size_t t) {
          if (writing) writing(t);
        });
  }
  std::vector<std::unique_ptr<IndexFile>> built(n);
  for (size_t t = 0; t < n; ++t) built[t] = builders[t]->Open();
  builders.clear();
  for (size_t t = 0; t < n; ++t) targets[t]->file = std::move(built[t]);
  ReturnFreeMemoryToSystem();
}

IndexDefinition IndexSet::DefinitionFor(const std::string& key_text, Expression& key, bool unique) {
  std::string record;
  if (table_->record_count() > 0) {
    table_->ReadRecord(1, &record);
  } else {
    record = table_->BlankRecord();
  }
  IndexDefinition definition;
  definition.key_expression = key_text;
  definition.unique = unique;
  const Value& v = evaluate_(key, record, table_->record_count() > 0 ? 1 : table_->record_count() + 1);
  definition.key_type = KeyTypeOf(v);
  definition.key_length = KeyLengthOf(v);
  return definition;
}

bool IndexSet::Agrees(const OpenIndex& index) {
  IndexFile& f = *index.file;
  const uint64_t count = table_->record_count();
  if (f.unique() ? f.entry_count() > count : f.entry_count() != count) return false;
  if (f.entry_count() == 0) return count == 0;
  try {
    for (int end = 0; end < 2; ++end) {
      if (!(end == 0 ? f.First() : f.Last())) return false;
      uint32_t recno = f.recno();
      if (recno == 0 || recno > count) return false;
      std::string stored(f.key());
      table_->ReadRecord(recno, &scratch_);
      ComputeKey(index, scratch_, recno, &key_);
      if (key_ != stored) return false;
    }
  } catch (const RuntimeFault& fault) {
    if (fault.kind() == FaultKind::kData || fault.kind() == FaultKind::kTypeMismatch) return false;
    throw;
  }
  return true;
}

TableFigures IndexSet::CurrentFigures() const {
  TableFigures figures;
  struct stat st {};
  if (::stat(table_->path().c_str(), &st) != 0) return figures;  // unknown: the next open rebuilds
  figures.size = static_cast<uint64_t>(st.st_size);
  figures.modified_ns = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  const TableStamp stamp = table_->ReadStamp();
  figures.change_stamp = stamp.change_stamp;
  figures.records = stamp.record_count;
  return figures;
}

void IndexSet::RecordFigures() {
  if (indexes_.empty()) return;
  const TableFigures figures = CurrentFigures();
  for (auto& index : indexes_) index->file->RecordTable(figures);
}

void IndexSet::NoteTableWritten() {
  RecordFigures();
  Flush();
}

IndexSet::Findings IndexSet::Diagnose(const IndexRequest& request) {
  Findings found;
  const std::string wanted = FileName(request.file);
  const std::string path = FindFileAnyCase(wanted);
  found.index = std::make_unique<OpenIndex>();
  OpenIndex& index = *found.index;
  index.path = path.empty() ? ResolveFileName(wanted) : path;
  const std::string name = BaseName(index.path);
  const std::string& expected = request.expected_key;

  // The file's own definition, when its header can be read.
  IndexDefinition stored;
  bool readable = false;
  if (path.empty()) {
    found.problem = "missing";
  } else {
    try {
      index.file = IndexFile::Open(path, options_);
      stored = DefinitionOf(*index.file);
      readable = true;
    } catch (const RuntimeFault& fault) {
      if (fault.kind() != FaultKind::kData) throw;
      found.problem = DamageIn(fault);
      IndexHeader header;
      if (ReadRawIndexHeader(path, &header)) {
        stored.key_expression = header.key_expression;
        stored.key_type = header.key_type;
        stored.key_length = header.key_length;
        stored.unique = header.unique;
        readable = true;
      }
    }
  }
  if (expected.empty()) {
    if (path.empty()) throw RuntimeFault(FaultKind::kOpenFailed, "Cannot open index file " + wanted);
    if (!readable) {
      throw RuntimeFault(FaultKind::kData,
                         name + " is " + found.problem + ", and its key is not known, so it cannot be built again");
    }
  } else if (readable && stored.key_expression != expected && found.problem.empty()) {
    found.problem = "built on the key \"" + stored.key_expression + "\" instead of \"" + expected + "\"";
  }
  const std::string& key_text = expected.empty() ? stored.key_expression : expected;
  index.folds_case = KeyIsUpperCased(key_text);
  try {
    index.key = Expression::Compile(rt_, key_text);
  } catch (const RuntimeFault& fault) {
    throw RuntimeFault(FaultKind::kData, name + " cannot be used: its key expression \"" + key_text +
                                             "\" is not valid (" + fault.what() + ")");
  }
  if (expected.empty()) {
    // A key that arrived in a file runs for every record, unattended.
    const std::string impure = index.key->ImpureCall(rt_);
    if (!impure.empty()) {
      throw RuntimeFault(FaultKind::kData, name + " cannot be used: its key \"" + key_text + "\" calls " + impure +
                                               "(), which an index key may not call");
    }
  }
  // The key must evaluate on this table to the type the file holds; an
  // index of another table names fields this one lacks.
  const bool unique = readable && stored.key_expression == key_text ? stored.unique : false;
  try {
    found.definition = DefinitionFor(key_text, *index.key, unique);
  } catch (const RuntimeFault& fault) {
    throw RuntimeFault(FaultKind::kData, name + " does not belong to " + table_->label() + ": its key \"" + key_text +
                                             "\" fails on it (" + fault.what() + ")");
  }
  if (!found.problem.empty()) return found;
  IndexFile& f = *index.file;
  if (found.definition.key_type != f.key_type()) {
    found.problem = "of another key type";
  } else if (f.collation() != CollationFor(f.key_type())) {
    found.problem = "sorted in another order";
  } else if (!f.table_figures().recorded() || !(f.table_figures() == CurrentFigures())) {
    found.problem = "out of step with " + table_->label() + ", which was changed without it";
  } else if (!Agrees(index)) {
    found.problem = "out of step with " + table_->label();
  } else {
    found.definition = DefinitionOf(f);
  }
  return found;
}

std::unique_ptr<IndexSet::OpenIndex> IndexSet::OpenChecked(const IndexRequest& request) {
  Findings found = Diagnose(request);
  if (found.problem == "missing") {
    throw RuntimeFault(FaultKind::kOpenFailed, "Cannot open index file " + FileName(request.file));
  }
  if (!found.problem.empty()) {
    IndexLock::Guard write(*lock_, LockMode::kExclusive);
    table_->Refresh();
    BuildInto({found.index.get()}, {found.definition});
  }
  return std::move(found.index);
}

std::string IndexSet::Examine(const IndexRequest& request) {
  IndexLock::Guard read(*lock_, LockMode::kShared);
  if (!table_->exclusive()) table_->Refresh();
  return Diagnose(request).problem;
}

void IndexSet::BuildSeveral(const std::vector<IndexRequest>& builds, const std::function<void(size_t)>& writing) {
  std::vector<std::unique_ptr<OpenIndex>> made;
  std::vector<OpenIndex*> targets;
  std::vector<IndexDefinition> definitions;
  IndexLock::Guard write(*lock_, LockMode::kExclusive);
  if (!table_->exclusive()) table_->Refresh();
  for (const IndexRequest& b : builds) {
    auto index = std::make_unique<OpenIndex>();
    const std::string wanted = FileName(b.file);
    const std::string existing = FindFileAnyCase(wanted);
    index->path = existing.empty() ? ResolveFileName(wanted) : existing;
    index->key = Expression::Compile(rt_, b.expected_key);
    definitions.push_back(DefinitionFor(b.expected_key, *index->key, false));
    targets.push_back(index.get());
    made.push_back(std::move(index));
  }
  BuildInto(targets, definitions, writing);
  for (auto& index : made) index->file->Close();
}

void IndexSet::Open(const std::vector<std::string>& files) {
  std::vector<IndexRequest> requests;
  for (const std::string& f : files) requests.push_back(IndexRequest{f, ""});
  Open(requests);
}

void IndexSet::Open(const std::vector<IndexRequest>& files) {
  for (auto& index : indexes_) index->file->Close();
  indexes_.clear();
  order_ = 0;
  read_checked_.reset();
  {
    IndexLock::Guard read(*lock_, LockMode::kShared);
    if (!table_->exclusive()) table_->Refresh();
    std::vector<std::unique_ptr<OpenIndex>> opened;
    for (const IndexRequest& f : files) opened.push_back(OpenChecked(f));
    indexes_ = std::move(opened);
  }
  order_ = indexes_.empty() ? 0 : 1;
  read_checked_.reset();
}

void IndexSet::Build(const std::string& key_text, const std::string& file) {
  std::shared_ptr<Expression> key = Expression::Compile(rt_, key_text);
  auto index = std::make_unique<OpenIndex>();
  index->path = ResolveFileName(FileName(file));
  index->key = key;
  index->folds_case = KeyIsUpperCased(key_text);
  {
    IndexLock::Guard write(*lock_, LockMode::kExclusive);
    if (!table_->exclusive()) table_->Refresh();
    IndexDefinition definition = DefinitionFor(key_text, *key, rt_.switches().unique);
    Flush();
    BuildInto({index.get()}, {definition});
  }
  for (auto& index : indexes_) index->file->Close();
  indexes_.clear();
  indexes_.push_back(std::move(index));
  order_ = 1;
  read_checked_.reset();
}

void IndexSet::RebuildAll() {
  std::vector<OpenIndex*> targets;
  std::vector<IndexDefinition> definitions;
  for (auto& index : indexes_) {
    index->file->Flush();
    targets.push_back(index.get());
    definitions.push_back(DefinitionOf(*index->file));
  }
  BuildInto(targets, definitions);
}

void IndexSet::Reindex() {
  IndexLock::Guard write(*lock_, LockMode::kExclusive);
  if (!table_->exclusive()) table_->Refresh();
  RebuildAll();
}

// --- order -----------------------------------------------------------------------

void IndexSet::SetOrder(int order) {
  if (order < 0 || order > count()) {
    throw RuntimeFault(FaultKind::kBadArgument, "SET ORDER TO " + std::to_string(order) + ": there is no such index");
  }
  order_ = order;
  read_checked_.reset();
}

std::string IndexSet::KeyText(int n) const {
  if (n == 0) n = order_;
  if (n < 1 || n > count()) return "";
  return indexes_[static_cast<size_t>(n - 1)]->file->key_expression();
}

std::string IndexSet::Path(int n) const {
  if (n < 1 || n > count()) return "";
  return indexes_[static_cast<size_t>(n - 1)]->path;
}

// --- reading ---------------------------------------------------------------------

bool IndexSet::Prepare(bool all) {
  if (table_->exclusive()) return false;  // nobody else can have changed anything
  // Held as a read lock all along since the last check (a lease): nobody
  // can have changed the table or an index, and the header need not be read.
  const uint64_t held = lock_->generation();
  if (!all && read_checked_ && held == read_checked_generation_ && read_checked_order_ == order_) return false;
  table_->Refresh();
  const TableStamp now{table_->record_count(), table_->change_stamp()};
  if (!all && read_checked_ && *read_checked_ == now && read_checked_order_ == order_) {
    read_checked_generation_ = held;
    return false;
  }
  bool moved = false;
  for (int i = 1; i <= count(); ++i) {
    if (!all && i != order_) continue;
    OpenIndex& index = *indexes_[static_cast<size_t>(i - 1)];
    try {
      if (index.file->Reload() && i == order_) moved = true;
    } catch (const RuntimeFault& fault) {
      if (fault.kind() != FaultKind::kData) throw;
      // Another user was stopped in the middle of an update (or the file
      // was damaged): rebuild it from the key text before anything reads it.
      IndexLock::Guard write(*lock_, LockMode::kExclusive);
      table_->Refresh();
      BuildInto({&index}, {DefinitionOf(*index.file)});
      moved = true;
    }
  }
  read_checked_ = TableStamp{table_->record_count(), table_->change_stamp()};
  read_checked_order_ = order_;
  // A rebuild above converted the lock, which moved its number on.
  read_checked_generation_ = lock_->generation();
  return moved;
}

bool IndexSet::RepairDamaged(const RuntimeFault& fault) {
  if (fault.kind() != FaultKind::kData) return false;
  const std::string what = fault.what();
  for (auto& index : indexes_) {
    if (what.find(index->path) == std::string::npos && what.find(BaseName(index->path)) == std::string::npos) continue;
    IndexLock::Guard write(*lock_, LockMode::kExclusive);
    table_->Refresh();
    BuildInto({index.get()}, {DefinitionOf(*index->file)});
    notice_ = BaseName(index->path) + " was damaged and has been built again.";
    return true;
  }
  return false;
}

// --- changes ---------------------------------------------------------------------

// The record is written between the index updates so that a kill at any
// point leaves every index either current or marked "not clean" (and so
// rebuilt on its next open): old entries are erased first, which marks the
// file not clean on disk before anything else happens, then the record is
// written, then the new entries go in and the files are flushed clean.
void IndexSet::Rewrite(uint32_t recno, std::string_view old, std::string_view now, const std::function<void()>& write) {
  notice_.clear();  // a notice tells of the last change only
  const size_t n = indexes_.size();
  std::vector<std::string> old_keys(n), new_keys(n);
  for (size_t i = 0; i < n; ++i) {
    ComputeKey(*indexes_[i], old, recno, &old_keys[i]);
    ComputeKey(*indexes_[i], now, recno, &new_keys[i]);
  }
  std::vector<bool> erased(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (old_keys[i] != new_keys[i]) erased[i] = indexes_[i]->file->Erase(old_keys[i], recno);
  }
  try {
    write();
  } catch (...) {
    // The record stays as it was: put its entries back.
    try {
      for (size_t i = 0; i < n; ++i) {
        if (erased[i]) indexes_[i]->file->Insert(old_keys[i], recno);
      }
      Flush();
    } catch (const RuntimeFault&) {
      // The index stays marked not clean and is rebuilt when next opened.
    }
    throw;
  }
  FileAfterWrite(recno, [&] {
    for (size_t i = 0; i < n; ++i) {
      if (old_keys[i] != new_keys[i]) indexes_[i]->file->Insert(new_keys[i], recno);
    }
    RecordFigures();
    Flush();
  });
}

void IndexSet::FileAfterWrite(uint32_t recno, const std::function<void()>& file_entries) {
  try {
    file_entries();
  } catch (const RuntimeFault& fault) {
    // The record is in the table whatever happened here; an index short of
    // its entry disagrees with the table's count and is rebuilt when opened.
    if (fault.kind() != FaultKind::kOther && fault.kind() != FaultKind::kData) throw;
    notice_ = "Record " + std::to_string(recno) + " of " + table_->label() + " is saved, but its index could not be " +
              "written (" + fault.what() + "); the index is rebuilt the next time the table is opened.";
  }
}

// The new record's entries go in first, under the number it will get, so
// the indexes are marked not clean before the table grows; the table's
// append then either succeeds (and the indexes are flushed clean) or adds
// nothing (and the entries are taken out again).
uint32_t IndexSet::Append(std::string_view record, const std::function<uint32_t()>& append) {
  notice_.clear();
  const size_t n = indexes_.size();
  const uint32_t predicted = table_->record_count() + 1;
  std::vector<std::string> keys(n);
  std::vector<bool> inserted(n, false);
  for (size_t i = 0; i < n; ++i) ComputeKey(*indexes_[i], record, predicted, &keys[i]);
  auto undo = [&] {
    for (size_t i = 0; i < n; ++i) {
      if (inserted[i]) indexes_[i]->file->Erase(keys[i], predicted);
      inserted[i] = false;
    }
    Flush();
  };
  for (size_t i = 0; i < n; ++i) inserted[i] = indexes_[i]->file->Insert(keys[i], predicted);
  uint32_t recno = 0;
  try {
    recno = append();
  } catch (...) {
    try {
      undo();
    } catch (const RuntimeFault&) {
      // left not clean: rebuilt on the next open
    }
    throw;
  }
  if (recno == 0) {
    undo();
    return 0;
  }
  FileAfterWrite(recno, [&] {
    if (recno != predicted) {
      // Someone appended without taking the index lock (an outside tool):
      // file the entries under the real number.
      undo();
      for (size_t i = 0; i < n; ++i) {
        ComputeKey(*indexes_[i], record, recno, &keys[i]);
        indexes_[i]->file->Insert(keys[i], recno);
      }
    }
    RecordFigures();
    Flush();
  });
  return recno;
}

void IndexSet::AddRecords(uint32_t first, uint32_t last) {
  RecordBatches batches(*table_, first, last, &batch_, kScanBatchBytes);
  while (!indexes_.empty() && batches.Next()) {
    for (uint32_t i = 0; i < batches.count(); ++i) {
      const uint32_t recno = batches.first() + i;
      const std::string_view record = batches.record(i);
      for (auto& index : indexes_) {
        ComputeKey(*index, record, recno, &key_);
        index->file->Insert(key_, recno);
      }
    }
  }
  RecordFigures();
  Flush();
}

}  // namespace hal
