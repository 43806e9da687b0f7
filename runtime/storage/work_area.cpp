// WorkArea: opening and closing tables, and the index files of a table:
// opening them with their checks, building and rebuilding them.
#include "runtime/storage/work_area.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "runtime/lang/expression.h"
#include "runtime/core/fault.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/file_names.h"
#include "runtime/core/path_names.h"
#include "runtime/storage/dbf/record_batches.h"
#include "runtime/storage/index/index_builder.h"
#include "runtime/storage/index/index_format.h"
#include "runtime/storage/index/index_key.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area_internal.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

// The header of an index file that IndexFile::Open refused, when it can
// still be read (a file left "not clean" by a crash keeps a sound header).
bool ReadRawIndexHeader(const std::string& path, IndexHeader* out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string bytes(kMaxIndexPageSize, '\0');
  ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
  ::close(fd);
  if (n < static_cast<ssize_t>(kMinIndexPageSize)) return false;
  return DecodeIndexHeader(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<size_t>(n), out).empty();
}

}  // namespace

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

std::string TableFileName(const std::string& file) { return HasExtension(file) ? file : file + ".dbf"; }

WorkArea::WorkArea(Runtime& rt, WorkAreas& areas, int number) : rt_(rt), areas_(areas), number_(number) {}

WorkArea::~WorkArea() {
  try {
    Close();
  } catch (const std::exception&) {
  }
}

void WorkArea::RequireTable(const char* command) const {
  if (!table_) {
    throw RuntimeFault(FaultKind::kOther,
                       std::string(command) + ": no table is open in work area " + std::to_string(number_));
  }
}

bool WorkArea::Use(const std::string& file, const UseOptions& options) {
  Close();
  areas_.set_neterr(false);
  const std::string path = TableFileName(file);
  std::string alias = options.alias;
  if (alias.empty()) {
    alias = BaseName(path);
    alias = alias.substr(0, alias.find('.'));
  }
  alias = AsciiUpper(alias);
  int other = areas_.FindAlias(alias);
  if (other != 0 && other != number_) {
    throw RuntimeFault(FaultKind::kBadArgument, "Alias name already in use: " + alias);
  }
  DbfTable::Options o;
  o.exclusive = options.exclusive;
  o.read_only = options.read_only;
  o.sync = options.sync;
  o.clock = &rt_.clock();
  o.io = options.io;
  std::unique_ptr<DbfTable> table;
  try {
    table = DbfTable::Open(path, o);
  } catch (const RuntimeFault& f) {
    if (f.kind() != FaultKind::kInUse) throw;
    areas_.set_neterr(true);
    return false;
  }
  index_lock_ = std::make_unique<IndexLock>(table->path(), options.exclusive);
  blank_ = table->BlankRecord();
  table_ = std::move(table);
  options_ = options;
  options_.index_options.auto_flush = false;  // each operation flushes once, under the index lock
  alias_ = alias;
  areas_.Invalidate();
  GoTop();
  return true;
}

void WorkArea::Close() {
  if (!table_) return;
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
  try {
    table_->Close();
  } catch (const RuntimeFault& f) {
    if (error.empty()) error = f.what();
  }
  table_.reset();
  index_lock_.reset();
  alias_.clear();
  recno_ = 0;
  eof_ = bof_ = true;
  found_ = false;
  record_.clear();
  blank_.clear();
  cursor_synced_ = false;
  filter_.reset();
  filter_text_.clear();
  locate_for_.reset();
  locate_while_.reset();
  areas_.Invalidate();
  if (!error.empty()) throw RuntimeFault(FaultKind::kOther, error);
}

std::string WorkArea::FieldName(int n) const {
  if (!table_ || n < 1 || n > table_->field_count()) return "";
  return table_->fields()[static_cast<size_t>(n - 1)].name;
}

void WorkArea::ReadField(int field, Value* out) const {
  if (!table_) {
    *out = Value::Nil();
    return;
  }
  table_->GetField(view(), field, out);
}

Value WorkArea::GetField(std::string_view name) const {
  int field = FieldIndex(name);
  if (field < 0) throw RuntimeFault(FaultKind::kUndefined, "Variable does not exist: " + std::string(name));
  Value v;
  ReadField(field, &v);
  return v;
}

// --- indexes -----------------------------------------------------------------

std::string WorkArea::IndexFileName(const std::string& file) const {
  return HasExtension(file) ? file : file + kIndexExtension;
}

std::string WorkArea::IndexKey(int n) const {
  if (n == 0) n = order_;
  if (n < 1 || n > index_count()) return "";
  return indexes_[static_cast<size_t>(n - 1)]->file->key_expression();
}

std::string WorkArea::IndexPath(int n) const {
  if (n < 1 || n > index_count()) return "";
  return indexes_[static_cast<size_t>(n - 1)]->path;
}

void WorkArea::SetOrder(int order) {
  RequireTable("SET ORDER");
  if (order < 0 || order > index_count()) {
    throw RuntimeFault(FaultKind::kBadArgument, "SET ORDER TO " + std::to_string(order) + ": there is no such index");
  }
  order_ = order;
  cursor_synced_ = false;
}

void WorkArea::ComputeKey(const Expression& key, KeyType type, size_t length, std::string_view record,
                          uint32_t recno, std::string* out) {
  ScanScope scope(*this, record, recno);
  const Value& v = const_cast<Expression&>(key).Evaluate(rt_);
  EncodeKey(v, type, length, out);
}

void WorkArea::ComputeKey(OpenIndex& index, std::string_view record, uint32_t recno, std::string* out) {
  ComputeKey(*index.key, index.file->key_type(), index.file->key_length(), record, recno, out);
}

void WorkArea::FlushIndexes() {
  for (auto& ix : indexes_) ix->file->Flush();
}

void WorkArea::BuildIndexes(const std::vector<OpenIndex*>& targets, const std::vector<IndexDefinition>& definitions) {
  if (targets.empty()) return;
  IndexOptions o = options_.index_options;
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
  cursor_synced_ = false;
}

IndexDefinition WorkArea::DefinitionFor(const std::string& key_text, const Expression& key, bool unique) {
  std::string first;
  std::string_view record = blank_;
  if (table_->record_count() > 0) {
    table_->ReadRecord(1, &first);
    record = first;
  }
  IndexDefinition definition;
  definition.key_expression = key_text;
  definition.unique = unique;
  {
    ScanScope scope(*this, record, table_->record_count() > 0 ? 1 : table_->record_count() + 1);
    const Value& v = const_cast<Expression&>(key).Evaluate(rt_);
    definition.key_type = KeyTypeOf(v);
    definition.key_length = KeyLengthOf(v);
  }
  return definition;
}

bool WorkArea::IndexAgrees(OpenIndex& index) {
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

std::unique_ptr<WorkArea::OpenIndex> WorkArea::OpenChecked(const std::string& file) {
  const std::string wanted = IndexFileName(file);
  const std::string path = FindFileAnyCase(wanted);
  if (path.empty()) throw RuntimeFault(FaultKind::kOpenFailed, "Cannot open index file " + wanted);
  const std::string name = BaseName(path);

  auto index = std::make_unique<OpenIndex>();
  index->path = path;
  IndexDefinition definition;
  bool rebuild = false;
  try {
    index->file = IndexFile::Open(path, options_.index_options);
    definition.key_expression = index->file->key_expression();
    definition.key_type = index->file->key_type();
    definition.key_length = index->file->key_length();
    definition.unique = index->file->unique();
  } catch (const RuntimeFault& fault) {
    if (fault.kind() != FaultKind::kData) throw;
    IndexHeader header;
    if (!ReadRawIndexHeader(path, &header)) {
      throw RuntimeFault(FaultKind::kData, name + " is damaged and its key expression cannot be read (" +
                                               fault.what() + "); build it again with INDEX ON");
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
  if (!rebuild && !IndexAgrees(*index)) rebuild = true;
  if (rebuild) {
    IndexLock::Guard write(*index_lock_, LockMode::kExclusive);
    table_->Refresh();
    BuildIndexes({index.get()}, {definition});
  }
  return index;
}

void WorkArea::SetIndex(const std::vector<std::string>& files) {
  RequireTable("SET INDEX");
  for (auto& ix : indexes_) ix->file->Close();
  indexes_.clear();
  order_ = 0;
  cursor_synced_ = false;
  {
    WorkAreas::ScopedSelect select(areas_, number_);
    IndexLock::Guard read(*index_lock_, LockMode::kShared);
    if (!table_->exclusive()) table_->Refresh();
    std::vector<std::unique_ptr<OpenIndex>> opened;
    for (const std::string& f : files) opened.push_back(OpenChecked(f));
    indexes_ = std::move(opened);
  }
  order_ = indexes_.empty() ? 0 : 1;
  GoTop();
}

void WorkArea::IndexOn(const std::string& key_text, const std::string& file) {
  RequireTable("INDEX ON");
  WorkAreas::ScopedSelect select(areas_, number_);
  std::shared_ptr<Expression> key = Expression::Compile(rt_, key_text);
  auto index = std::make_unique<OpenIndex>();
  index->path = ResolveFileName(IndexFileName(file));
  index->key = key;
  index->folds_case = KeyIsUpperCased(key_text);
  {
    IndexLock::Guard write(*index_lock_, LockMode::kExclusive);
    if (!table_->exclusive()) table_->Refresh();
    IndexDefinition definition = DefinitionFor(key_text, *key, rt_.switches().unique);
    for (auto& ix : indexes_) ix->file->Flush();
    BuildIndexes({index.get()}, {definition});
  }
  for (auto& ix : indexes_) ix->file->Close();
  indexes_.clear();
  indexes_.push_back(std::move(index));
  order_ = 1;
  cursor_synced_ = false;
  GoTop();
}

void WorkArea::RebuildOpenIndexes() {
  std::vector<OpenIndex*> targets;
  std::vector<IndexDefinition> definitions;
  for (auto& ix : indexes_) {
    ix->file->Flush();
    IndexDefinition definition;
    definition.key_expression = ix->file->key_expression();
    definition.key_type = ix->file->key_type();
    definition.key_length = ix->file->key_length();
    definition.unique = ix->file->unique();
    targets.push_back(ix.get());
    definitions.push_back(definition);
  }
  BuildIndexes(targets, definitions);
}

void WorkArea::Reindex() {
  RequireTable("REINDEX");
  WorkAreas::ScopedSelect select(areas_, number_);
  {
    IndexLock::Guard write(*index_lock_, LockMode::kExclusive);
    if (!table_->exclusive()) table_->Refresh();
    RebuildOpenIndexes();
  }
  GoTop();
}

void WorkArea::PrepareIndexes(bool all) {
  if (table_->exclusive()) return;  // nobody else can have changed anything
  table_->Refresh();
  for (int i = 1; i <= index_count(); ++i) {
    if (!all && i != order_) continue;
    OpenIndex& ix = *indexes_[static_cast<size_t>(i - 1)];
    try {
      if (ix.file->Reload() && i == order_) cursor_synced_ = false;
    } catch (const RuntimeFault& fault) {
      if (fault.kind() != FaultKind::kData) throw;
      // Another user was stopped in the middle of an update (or the file
      // was damaged): rebuild it from the key text before anything reads it.
      IndexLock::Guard write(*index_lock_, LockMode::kExclusive);
      table_->Refresh();
      IndexDefinition definition;
      definition.key_expression = ix.file->key_expression();
      definition.key_type = ix.file->key_type();
      definition.key_length = ix.file->key_length();
      definition.unique = ix.file->unique();
      BuildIndexes({&ix}, {definition});
    }
  }
}

}  // namespace hal
