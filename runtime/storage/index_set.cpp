// IndexSet: opening the indexes of a table with their checks, building and
// rebuilding them, and filing the table's changes in them.
#include "runtime/storage/index_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/file_names.h"
#include "runtime/core/full_io.h"
#include "runtime/core/path_names.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/dbf/record_batches.h"
#include "runtime/storage/index/index_builder.h"
#include "runtime/storage/index/index_format.h"
#include "runtime/storage/index/index_key.h"
#include "runtime/storage/work_area_internal.h"

namespace hal {

namespace {

// The header of an index file that IndexFile::Open refused, when it can
// still be read (a file left "not clean" by a crash keeps a sound header).
bool ReadRawIndexHeader(const std::string& path, IndexHeader* out) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return false;
  std::string bytes(kMaxIndexPageSize, '\0');
  size_t n = 0;
  ReadFullyAt(fd.get(), bytes.data(), bytes.size(), 0, &n);
  if (n < kMinIndexPageSize) return false;
  return DecodeIndexHeader(reinterpret_cast<const uint8_t*>(bytes.data()), n, out).empty();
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

// True when a key text is UPPER(...) terms joined by "+" (any case and
// spacing), as every contact key is: its keys then hold no lower-case
// letter, so a SEEK value can be upper-cased without changing what it
// matches except that typed lower case now finds the record.
bool KeyIsUpperCased(std::string_view key_text) {
  std::string text;
  for (char c : key_text) {
    if (c == ' ') continue;
    text += AsciiLower(c);
  }
  if (text.empty()) return false;
  // Split at the "+" outside parentheses; each term must be upper( ... ).
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '+';
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) return false;
    if (c == '+' && depth == 0) {
      std::string_view term(text.data() + start, i - start);
      if (term.size() < 7 || term.substr(0, 6) != "upper(" || term.back() != ')') return false;
      // The parenthesis opened by upper( must be the one closing the term.
      int d = 0;
      for (size_t k = 5; k < term.size(); ++k) {
        if (term[k] == '(') ++d;
        if (term[k] == ')' && --d == 0 && k + 1 != term.size()) return false;
      }
      start = i + 1;
    }
  }
  return depth == 0;
}

}  // namespace

IndexSet::IndexSet(Runtime& rt, RecordEvaluator evaluate) : rt_(rt), evaluate_(std::move(evaluate)) {}

IndexSet::~IndexSet() = default;

// --- the table -----------------------------------------------------------------

void IndexSet::Attach(DbfTable& table, const IndexOptions& options) {
  auto lock = std::make_unique<IndexLock>(table.path(), table.exclusive());
  lock_ = std::move(lock);
  table_ = &table;
  options_ = options;
  indexes_.clear();
  order_ = 0;
  read_checked_.reset();
}

std::string IndexSet::CloseAll() {
  std::string error;
  for (auto& ix : indexes_) {
    try {
      ix->file->Close();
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
  for (auto& ix : indexes_) ix->file->Flush();
}

void IndexSet::BuildInto(const std::vector<OpenIndex*>& targets, const std::vector<IndexDefinition>& definitions) {
  if (targets.empty()) return;
  IndexOptions o = options_;
  o.sort_memory = std::max<size_t>(size_t{8} << 20, o.sort_memory / targets.size());
  std::vector<std::unique_ptr<IndexBuilder>> builders;
  for (size_t i = 0; i < targets.size(); ++i) {
    builders.push_back(std::make_unique<IndexBuilder>(targets[i]->path, definitions[i], o));
  }
  for (RecordBatches batches(*table_, 1, table_->record_count(), &batch_, kScanBatchBytes); batches.Next();) {
    for (uint32_t i = 0; i < batches.count(); ++i) {
      const uint32_t recno = batches.first() + i;
      const std::string_view record = batches.record(i);
      for (size_t t = 0; t < targets.size(); ++t) {
        ComputeKey(*targets[t]->key, definitions[t].key_type, definitions[t].key_length, record, recno, &key_);
        builders[t]->Add(key_, recno);
      }
    }
  }
  for (size_t t = 0; t < targets.size(); ++t) {
    // The builder writes aside and renames over the old file; the old
    // handle (if any) is dropped only once the new file is in place.
    std::unique_ptr<IndexFile> built = builders[t]->Finish();
    targets[t]->file = std::move(built);
  }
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

std::unique_ptr<IndexSet::OpenIndex> IndexSet::OpenChecked(const std::string& file) {
  const std::string wanted = FileName(file);
  const std::string path = FindFileAnyCase(wanted);
  if (path.empty()) throw RuntimeFault(FaultKind::kOpenFailed, "Cannot open index file " + wanted);
  const std::string name = BaseName(path);

  auto index = std::make_unique<OpenIndex>();
  index->path = path;
  IndexDefinition definition;
  bool rebuild = false;
  try {
    index->file = IndexFile::Open(path, options_);
    definition = DefinitionOf(*index->file);
  } catch (const RuntimeFault& fault) {
    if (fault.kind() != FaultKind::kData) throw;
    IndexHeader header;
    if (!ReadRawIndexHeader(path, &header)) {
      throw RuntimeFault(FaultKind::kData, name + " is damaged and its key expression cannot be read (" + fault.what() +
                                               "); build it again with INDEX ON");
    }
    definition.key_expression = header.key_expression;
    definition.key_type = header.key_type;
    definition.key_length = header.key_length;
    definition.unique = header.unique;
    rebuild = true;
  }
  index->folds_case = KeyIsUpperCased(definition.key_expression);
  try {
    index->key = Expression::Compile(rt_, definition.key_expression);
  } catch (const RuntimeFault& fault) {
    throw RuntimeFault(FaultKind::kData, name + " cannot be used: its key expression \"" + definition.key_expression +
                                             "\" is not valid (" + fault.what() + ")");
  }
  // The key must evaluate on this table to the type the file holds; an
  // index of another table names fields this one lacks.
  IndexDefinition actual;
  try {
    actual = DefinitionFor(definition.key_expression, *index->key, definition.unique);
  } catch (const RuntimeFault& fault) {
    throw RuntimeFault(FaultKind::kData, name + " does not belong to " + table_->label() + ": its key \"" +
                                             definition.key_expression + "\" fails on it (" + fault.what() + ")");
  }
  if (actual.key_type != definition.key_type) {
    definition.key_type = actual.key_type;
    definition.key_length = actual.key_length;
    rebuild = true;
  }
  if (!rebuild && !Agrees(*index)) rebuild = true;
  if (rebuild) {
    IndexLock::Guard write(*lock_, LockMode::kExclusive);
    table_->Refresh();
    BuildInto({index.get()}, {definition});
  }
  return index;
}

void IndexSet::Open(const std::vector<std::string>& files) {
  for (auto& ix : indexes_) ix->file->Close();
  indexes_.clear();
  order_ = 0;
  read_checked_.reset();
  {
    IndexLock::Guard read(*lock_, LockMode::kShared);
    if (!table_->exclusive()) table_->Refresh();
    std::vector<std::unique_ptr<OpenIndex>> opened;
    for (const std::string& f : files) opened.push_back(OpenChecked(f));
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
  for (auto& ix : indexes_) ix->file->Close();
  indexes_.clear();
  indexes_.push_back(std::move(index));
  order_ = 1;
  read_checked_.reset();
}

void IndexSet::RebuildAll() {
  std::vector<OpenIndex*> targets;
  std::vector<IndexDefinition> definitions;
  for (auto& ix : indexes_) {
    ix->file->Flush();
    targets.push_back(ix.get());
    definitions.push_back(DefinitionOf(*ix->file));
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
  table_->Refresh();
  const TableStamp now{table_->record_count(), table_->change_stamp()};
  if (!all && read_checked_ && *read_checked_ == now && read_checked_order_ == order_) return false;
  bool moved = false;
  for (int i = 1; i <= count(); ++i) {
    if (!all && i != order_) continue;
    OpenIndex& ix = *indexes_[static_cast<size_t>(i - 1)];
    try {
      if (ix.file->Reload() && i == order_) moved = true;
    } catch (const RuntimeFault& fault) {
      if (fault.kind() != FaultKind::kData) throw;
      // Another user was stopped in the middle of an update (or the file
      // was damaged): rebuild it from the key text before anything reads it.
      IndexLock::Guard write(*lock_, LockMode::kExclusive);
      table_->Refresh();
      BuildInto({&ix}, {DefinitionOf(*ix.file)});
      moved = true;
    }
  }
  read_checked_ = TableStamp{table_->record_count(), table_->change_stamp()};
  read_checked_order_ = order_;
  return moved;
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
      for (auto& ix : indexes_) {
        ComputeKey(*ix, record, recno, &key_);
        ix->file->Insert(key_, recno);
      }
    }
  }
  Flush();
}

}  // namespace hal
