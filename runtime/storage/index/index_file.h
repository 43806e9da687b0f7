// An index file: a paged B+tree of (key, record number) entries.
//
// Entries are ordered by key (memcmp of the fixed-length key bytes, see
// index_key.h) and then by record number, so records with equal keys follow
// in record order and every entry can be found exactly, for instance to
// remove it when its record changes. The file layout is in index_format.h.
//
// Every page read from disk is checked before use: its type, level, count,
// the order of its keys, its child pointers and the bounds its parent sets.
// Damage of any kind ends the operation with RuntimeFault(kData), never a
// crash or an endless loop; the caller then rebuilds the index from its
// table (IndexBuilder).
//
// Updates and crashes: the first change after a flush marks the file
// "not clean" on disk (and syncs) before any page is written; Flush() writes
// the changed pages, syncs, and marks the file clean again. A file opened
// with the mark still set was left in the middle of an update and is
// refused with RuntimeFault(kData). Bulk builds write a new file beside the
// old one and rename it into place, so the old index stays usable until the
// new one is complete.
//
// Several processes: one writer at a time, which the caller guarantees with
// a lock. Each file carries a change counter raised by every modification.
// Reload() compares it (and whether the file was replaced by a rebuild) with
// what this handle last saw and drops the cached pages when it differs; call
// it after taking the lock. A change also starts by checking the disk this
// way, so a writer never builds on stale pages.
//
// The handle has one cursor: SeekFirst(), SeekEntry(), First(), Last(),
// Next() and Prev() move it; key() and recno() tell where it is. A change
// through Insert() or Erase() keeps the cursor on its entry (or, when that
// entry was erased, on the one after it) for the next move.
//
// A handle is used by one thread at a time.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_INDEX_FILE_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_INDEX_FILE_H_

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/file_descriptor.h"
#include "runtime/storage/index/index_format.h"
#include "runtime/storage/index/index_options.h"
#include "runtime/storage/index/page_cache.h"

namespace hal {

class IndexFile {
 public:
  // Creates an empty index at `path` (replacing any file of that name, the
  // name resolved with ResolveFileName) and opens it. Throws RuntimeFault:
  // kBadArgument for an impossible definition (key length, expression too long
  // for the page), kOpenFailed when the file cannot be written.
  static std::unique_ptr<IndexFile> Create(const std::string& path, const IndexDefinition& definition,
                                           const IndexOptions& options = {});

  // Builds the index `definition` at `path` from the entries `next` hands out one
  // by one (in any order; it returns false when there are no more), replacing
  // any file of that name only once the new one is complete, and opens it.
  // A shorthand for IndexBuilder; throws as IndexBuilder does.
  static std::unique_ptr<IndexFile> BulkBuild(const std::string& path, const IndexDefinition& definition,
                                              const std::function<bool(std::string* key, uint32_t* recno)>& next,
                                              const IndexOptions& options = {});

  // Opens an existing index (name resolved with ResolveFileName), for
  // reading and writing, or only reading when the file is read-only.
  // Throws RuntimeFault: kOpenFailed when it cannot be opened, kData when its
  // header is damaged, it is truncated, or it was not closed cleanly.
  static std::unique_ptr<IndexFile> Open(const std::string& path, const IndexOptions& options = {});

  // Flushes pending changes (errors are swallowed here; call Close() to see
  // them) and closes the file.
  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  // The file's name as opened.
  const std::string& path() const { return path_; }
  // The key expression text exactly as given when the index was built.
  const std::string& key_expression() const { return header_.key_expression; }
  KeyType key_type() const { return header_.key_type; }
  size_t key_length() const { return header_.key_length; }
  bool unique() const { return header_.unique; }
  bool read_only() const { return read_only_; }
  uint64_t entry_count() const { return header_.entry_count; }
  // Raised by every Insert() and Erase() that changes the index; compare
  // with the value another handle saw to tell whether it changed.
  uint64_t change_counter() const { return header_.change_counter; }
  uint32_t page_size() const { return header_.page_size; }
  uint32_t tree_height() const { return header_.height; }
  // The order the file's character keys were built in.
  KeyCollation collation() const { return header_.collation; }
  // What the file recorded of its table when it last agreed with it.
  const TableFigures& table_figures() const { return header_.table; }

  // Records `figures`, the table's as they are now that this index agrees
  // with it again after a change. Within a change the figures go out with
  // the flush that ends it; otherwise the header is written at once (after
  // reading what other users wrote to it). The caller holds the write lock.
  // Throws RuntimeFault(kOther) when the header cannot be written, kData
  // when the file on disk is damaged.
  void RecordTable(const TableFigures& figures);

  // Adds the entry (key, recno). `key` must be key_length() bytes, `recno`
  // 1 .. 0xFFFFFFFE. Returns false, changing nothing, when the entry is
  // already there or, for a unique index, when some entry has this key.
  // Throws RuntimeFault: kBadArgument for a bad key or record number,
  // kOther when the file is read-only or cannot be written, kData when
  // damage is found.
  bool Insert(std::string_view key, uint32_t recno);

  // Removes the entry (key, recno). Returns false when there is none. Throws
  // as Insert().
  bool Erase(std::string_view key, uint32_t recno);

  // Writes pending changes and marks the file clean. Needed only with
  // auto_flush off. Throws RuntimeFault(kOther) on a write error, after
  // which the file stays marked not clean and this handle refuses further
  // changes.
  void Flush();

  // Flushes and closes; the handle answers nothing afterwards but its
  // accessors. Throws as Flush().
  void Close();

  // Looks at the file on disk: when another process changed it (the change
  // counter differs) or replaced it (a rebuild), drops the cached pages and
  // reads the new header. Returns true when it changed. Throws
  // RuntimeFault(kData) when the file is now damaged or not clean.
  bool Reload();

  // Positions the cursor on the first entry whose key begins with `key`
  // and returns true; `key` may be shorter than key_length() (a partial
  // key; the empty text finds the first entry). With `exact`, the key
  // (character keys padded with blanks) must equal the whole key instead.
  // Trailing blanks beyond the key length are ignored. Numeric and date
  // keys are always whole keys. When there is no such entry, returns false
  // with the cursor on the first entry with a higher key (where a soft seek
  // stops), or at end of file when there is none.
  bool SeekFirst(std::string_view key, bool exact = false);

  // Positions the cursor on the entry (key, recno) and returns true, or on
  // the entry after where it would be and returns false. `key` must be
  // key_length() bytes.
  bool SeekEntry(std::string_view key, uint32_t recno);

  // Moves to the first / last entry. Returns false (the cursor at end of
  // file) when the index is empty.
  bool First();
  bool Last();
  // Moves to the next / previous entry. Returns false when the move went
  // past the last entry (end of file) or before the first (beginning of
  // file). Next() from beginning of file goes to the first entry, Prev()
  // from end of file to the last.
  bool Next();
  bool Prev();

  // True when the cursor is on an entry.
  bool on_entry() const { return state_ == State::kOnEntry; }
  // True when the cursor went past the last entry, or no entry was found.
  bool eof() const { return state_ == State::kEof; }
  // True when the cursor went before the first entry.
  bool bof() const { return state_ == State::kBof; }
  // The key and record number of the entry the cursor is on; requires
  // on_entry(). The key stays valid until the cursor moves.
  std::string_view key() const { return std::string_view(current_.data(), header_.key_length); }
  uint32_t recno() const { return EntryRecno(reinterpret_cast<const uint8_t*>(current_.data()), header_.key_length); }

  // Reads every page and checks the whole file: tree structure, order of
  // all entries, entry count, free-page list, that every page is accounted
  // for. Throws RuntimeFault(kData) describing the first fault found.
  void Verify();

 private:
  enum class State { kBof, kEof, kOnEntry };
  struct Step {
    uint32_t page;
    uint32_t pos;
  };

  IndexFile(std::string path, FileDescriptor fd, bool read_only, const IndexHeader& header,
            const IndexOptions& options);

  [[noreturn]] void Damaged(const std::string& what) const;
  static IndexHeader ReadHeader(int fd, const std::string& name);
  static void CheckFileSize(int fd, const IndexHeader& header, const std::string& name);
  void CheckOpen() const;
  void Adopt(const IndexHeader& header);
  bool SyncWithDisk();
  void WriteHeader();
  void SyncData();
  void BeginChange();
  void EndChange();
  void Fail();
  void CheckKey(std::string_view key, uint32_t recno) const;

  // Tree pages. Pointers stay valid until the operation ends (the cache is
  // trimmed only between operations).
  uint8_t* Fetch(uint32_t page_no, uint32_t level, bool for_write = false);
  uint32_t AllocatePage(uint8_t type, uint8_t level, uint8_t** data);
  void FreePage(uint32_t page_no);
  uint32_t LevelAt(size_t depth) const { return header_.height - 1 - static_cast<uint32_t>(depth); }

  // Paths from the root to a leaf position.
  void Descend(const uint8_t* target, std::vector<Step>* path);
  bool SettleForward(std::vector<Step>* path);
  bool StepForward(std::vector<Step>* path);
  bool StepBackward(std::vector<Step>* path);
  void DescendEdge(std::vector<Step>* path, size_t depth, bool leftmost);

  // Insert() and Erase(): checks the key, brackets `change` of the entry
  // (key, recno) between BeginChange() and EndChange(), and counts it.
  bool ApplyChange(std::string_view key, uint32_t recno, bool (IndexFile::*change)(const uint8_t*));
  bool DoInsert(const uint8_t* entry);
  bool DoErase(const uint8_t* entry);
  void SplitLeaf(size_t depth, const uint8_t* entry);
  void InsertIntoParent(size_t depth, const uint8_t* sep, uint32_t child);
  void Rebalance(size_t depth);

  bool PositionAt(const uint8_t* target);
  bool LoadCurrent(int direction);

  void VerifySubtree(uint32_t page, uint32_t level, const std::string* lo, const std::string* hi,
                     std::vector<uint8_t>* seen, uint64_t* entries);

  std::string path_;
  FileDescriptor fd_;
  bool read_only_;
  IndexOptions options_;
  IndexHeader header_;
  PageLayout layout_;
  std::unique_ptr<PageCache> cache_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool changing_ = false;
  bool failed_ = false;
  uint64_t generation_ = 0;  // raised whenever cursor paths may be stale

  State state_ = State::kEof;
  std::vector<Step> path_steps_;
  uint64_t path_generation_ = 0;
  std::string current_;        // entry bytes the cursor is on
  uint32_t current_leaf_ = 0;  // the leaf page current_ was read from
  std::vector<Step> scratch_path_;
  std::vector<uint8_t> scratch_;
  std::string seek_target_;           // the entry SeekFirst() descends to
  std::string change_entry_;          // the entry Insert() or Erase() adds or removes
  std::vector<uint8_t> header_page_;  // the header page as WriteHeader() last encoded it
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_INDEX_FILE_H_
