/*
 * Keeps a B+ tree of fixed-length keys, each followed by a record number, in a file of equal pages
 * whose page 0 is the header. A change goes through ApplyChange, which marks the header not clean
 * on disk, lets DoInsert or DoErase edit cached pages, and leaves it to Flush to write the pages
 * and then a clean header. Both changes and the cursor work on a path of steps from root to leaf,
 * found by Descend. The cursor also keeps a copy of its entry, and when generation_ has moved on
 * since its path was made, it finds its place again from that copy.
 */
#include "runtime/storage/index/index_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/full_io.h"
#include "runtime/core/posix_file_io.h"
#include "runtime/storage/index/index_builder.h"

namespace hal {

namespace {

// The top value 0xFFFFFFFF is kept out of use, as 0 is: seeks put them after a key to land behind
// or ahead of every real entry with that key.
constexpr uint32_t kMaxRecno = 0xFFFFFFFEu;

// Tries for write access first and falls back to reading where permissions or a read-only file
// system forbid it. Other failures, such as a missing file, are reported at once.
FileDescriptor OpenIndexFd(const std::string& path, bool* read_only) {
  *read_only = false;
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.valid() && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    *read_only = true;
  }
  if (!fd.valid()) {
    throw RuntimeFault(FaultKind::kOpenFailed, "Cannot open index file " + path + ": " + std::strerror(errno));
  }
  return fd;
}

// Reads up to `n` bytes at `offset` (fewer where the file ends); returns how
// many were read.
size_t ReadAt(int fd, uint8_t* buf, size_t n, uint64_t offset, const std::string& name) {
  size_t got = 0;
  if (!ReadFullyAt(fd, buf, n, offset, &got))
    throw RuntimeFault(FaultKind::kOther, "Cannot read index file " + name + ": " + std::strerror(errno));
  return got;
}

}  // namespace

// A new index is a bulk build to which no entry is added.
std::unique_ptr<IndexFile> IndexFile::Create(const std::string& path, const IndexDefinition& definition,
                                             const IndexOptions& options) {
  IndexBuilder builder(path, definition, options);
  return builder.Finish();
}

// Calls `next` until it returns false, handing the same key string and record number variables to
// it each time. Entries go to the builder in the order in which they arrive.
std::unique_ptr<IndexFile> IndexFile::BulkBuild(const std::string& path, const IndexDefinition& definition,
                                                const std::function<bool(std::string* key, uint32_t* recno)>& next,
                                                const IndexOptions& options) {
  IndexBuilder builder(path, definition, options);
  std::string key;
  uint32_t recno = 0;
  while (next(&key, &recno)) builder.Add(key, recno);
  return builder.Finish();
}

// Checks the file through static helpers before an IndexFile exists, so a bad file throws and the
// local descriptor closes itself.
std::unique_ptr<IndexFile> IndexFile::Open(const std::string& path, const IndexOptions& options) {
  std::string resolved = ResolveFileName(path);
  bool read_only;
  FileDescriptor fd = OpenIndexFd(resolved, &read_only);
  IndexHeader header = ReadHeader(fd.get(), resolved);
  // The mark is cleared before the first page of a change is written and set after the last, so a
  // file without it may hold a mixture of old and new pages.
  if (!header.clean) {
    throw RuntimeFault(FaultKind::kData,
                       "Index file " + resolved + " was left incomplete by an interrupted update and must be rebuilt");
  }
  CheckFileSize(fd.get(), header, resolved);
  return std::unique_ptr<IndexFile>(new IndexFile(resolved, std::move(fd), read_only, header, options));
}

IndexFile::IndexFile(std::string path, FileDescriptor fd, bool read_only, const IndexHeader& header,
                     const IndexOptions& options)
    : path_(std::move(path)),
      fd_(std::move(fd)),
      read_only_(read_only),
      options_(options),
      header_(header),
      layout_(header.page_size, header.key_length, header.collation) {
  if (!options_.io) options_.io = std::make_shared<PosixFileIo>();
  cache_ = std::make_unique<PageCache>(fd_.get(), *options_.io, header_.page_size, options_.cache_pages, path_);
  // Device and inode identify the file actually open. SyncWithDisk compares them with what the
  // path leads to later, to notice that another file has taken its place.
  struct stat st {};
  if (::fstat(fd_.get(), &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
}

// Close can throw when the last flush fails, and an exception must not leave a destructor.
IndexFile::~IndexFile() {
  try {
    Close();
  } catch (const std::exception&) {
    // The file stays marked not clean on disk; the next open reports it.
  }
}

// Flushes an open change and releases the descriptor. The Closer does its work on the way out even
// when Flush or SyncData throws, so the object ends up closed in either case. A second call
// returns at once.
void IndexFile::Close() {
  if (!fd_.valid()) return;
  struct Closer {
    IndexFile* f;
    ~Closer() {
      f->fd_.reset();
      f->cache_->Clear();
      f->state_ = State::kEof;
    }
  } closer{this};
  if (changing_ && !failed_) {
    Flush();
    // Flush writes the clean header after its own sync, so another one is needed to push that
    // header out too.
    SyncData();
  }
}

void IndexFile::Damaged(const std::string& what) const {
  throw RuntimeFault(FaultKind::kData, "Index file " + path_ + " is damaged: " + what);
}

void IndexFile::CheckOpen() const {
  if (!fd_.valid()) throw RuntimeFault(FaultKind::kOther, "Index file " + path_ + " is closed");
}

IndexHeader IndexFile::ReadHeader(int fd, const std::string& name) {
  // The header's fields and key text sit at the start of its page: read the
  // smallest page first and the rest of the text only when it runs on, so
  // that the check every change starts with copies a few hundred bytes, not
  // the whole page. The bytes handed on end where the header page ends (the
  // page size it records, or 4096 bytes when that is out of range), as
  // though the whole page had been read.
  uint8_t first[kMinIndexPageSize];
  size_t got = ReadAt(fd, first, sizeof first, 0, name);
  const uint8_t* data = first;
  std::vector<uint8_t> longer;
  // With fewer bytes than the fixed part, the lengths below cannot be read; DecodeIndexHeader then
  // gets the short data as it is.
  if (got >= kIndexHeaderFixedSize) {
    const uint32_t page_size = Load32(first + 12);
    const size_t page_end =
        page_size >= kMinIndexPageSize && page_size <= kMaxIndexPageSize ? page_size : kDefaultIndexPageSize;
    const size_t wanted = std::min(kIndexHeaderFixedSize + Load16(first + kKeyTextLengthOffset) + 4, page_end);
    // A first read that came up short means the file ends there, so there is nothing more to
    // fetch.
    if (wanted > got && got == sizeof first) {
      longer.assign(first, first + got);
      longer.resize(wanted);
      got += ReadAt(fd, longer.data() + got, wanted - got, got, name);
      data = longer.data();
    }
    got = std::min(got, page_end);
  }
  IndexHeader h;
  // An empty string means the header was decoded; otherwise it tells what is wrong.
  std::string err = DecodeIndexHeader(data, got, &h);
  if (!err.empty()) throw RuntimeFault(FaultKind::kData, "Index file " + name + " is damaged: " + err);
  return h;
}

void IndexFile::CheckFileSize(int fd, const IndexHeader& h, const std::string& name) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    throw RuntimeFault(FaultKind::kOther, "Cannot examine index file " + name + ": " + std::strerror(errno));
  }
  // The product is taken in 64 bits: 2,000,000 pages of 4096 bytes make 8,192,000,000, which 32
  // bits cannot hold. A file longer than its pages need is accepted.
  if (static_cast<uint64_t>(st.st_size) < uint64_t{h.page_count} * h.page_size) {
    throw RuntimeFault(FaultKind::kData, "Index file " + name + " is damaged: truncated");
  }
}

// Takes over a header read from disk and starts an empty cache, as the cached pages may be out of
// date. fd_ must already be the right file, because the new cache is built on it.
void IndexFile::Adopt(const IndexHeader& h) {
  bool same_shape = h.key_length == header_.key_length && h.key_type == header_.key_type &&
                    h.page_size == header_.page_size && h.collation == header_.collation;
  header_ = h;
  layout_ = PageLayout(h.page_size, h.key_length, h.collation);
  cache_ = std::make_unique<PageCache>(fd_.get(), *options_.io, header_.page_size, options_.cache_pages, path_);
  // Makes the cursor look up its entry again instead of trusting page numbers from the old tree.
  ++generation_;
  // With another key length, type, page size or collation the cursor's saved entry can't be
  // compared with the new ones, so the cursor is dropped to the end.
  if (!same_shape) {
    state_ = State::kEof;
    current_.clear();
  }
}

// Brings this object up to date with changes made through other handles or by a rebuild. Returns
// true when header, layout and cache were replaced. Unwritten changes must be flushed beforehand,
// since Adopt discards the cache.
bool IndexFile::SyncWithDisk() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && (st.st_ino != ino_ || st.st_dev != dev_)) {
    // Replaced by a rebuild: switch to the new file.
    bool read_only;
    FileDescriptor fd = OpenIndexFd(path_, &read_only);
    IndexHeader h = ReadHeader(fd.get(), path_);
    if (!h.clean) Damaged("left incomplete by an interrupted update");
    CheckFileSize(fd.get(), h, path_);
    // The old descriptor is given up after the new file has passed its checks, so a failure above
    // leaves the object on the file it had.
    fd_ = std::move(fd);
    read_only_ = read_only;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    Adopt(h);
    return true;
  }
  IndexHeader h = ReadHeader(fd_.get(), path_);
  if (!h.clean) Damaged("left incomplete by an interrupted update");
  // ApplyChange raises the counter with each change that takes effect. If it and the other figures
  // agree, the cached pages still hold.
  if (h.change_counter == header_.change_counter && h.page_count == header_.page_count && h.root == header_.root &&
      h.entry_count == header_.entry_count) {
    return false;
  }
  CheckFileSize(fd_.get(), h, path_);
  Adopt(h);
  return true;
}

bool IndexFile::Reload() {
  CheckOpen();
  // While a change is open the header on disk says not clean, and SyncWithDisk would refuse the
  // file; flushing first sets it right.
  if (changing_ && !failed_) Flush();
  return SyncWithDisk();
}

void IndexFile::WriteHeader() {
  std::vector<uint8_t>& page = header_page_;  // kept: a header goes out twice with every change
  page.resize(header_.page_size);
  EncodeIndexHeader(header_, page.data());
  // Only the used start of the page changes; the rest stays zero.
  size_t used = kIndexHeaderFixedSize + header_.key_expression.size() + 4;
  // Rounds up to whole blocks of 512 bytes, but not past the page: 300 used bytes write 512, and
  // 600 write 1024.
  size_t length = std::min<size_t>(page.size(), (used + 511) / 512 * 512);
  if (!options_.io->WriteAt(fd_.get(), page.data(), length, 0))
    throw RuntimeFault(FaultKind::kOther, "Cannot write index file " + path_ + ": " + std::strerror(errno));
}

// Stores the table's figures in the header. On a read-only or failed index it quietly does
// nothing.
void IndexFile::RecordTable(const TableFigures& figures) {
  CheckOpen();
  if (read_only_ || failed_) return;
  // The header goes out with the coming Flush anyway, so noting the figures in memory is enough.
  if (changing_) {
    header_.table = figures;
    return;
  }
  // Takes in the header on disk first; writing the one in memory could otherwise undo another
  // handle's newer root and counts.
  SyncWithDisk();
  if (header_.table == figures) return;
  header_.table = figures;
  WriteHeader();
}

void IndexFile::SyncData() {
  if (options_.sync && !options_.io->SyncData(fd_.get())) {
    throw RuntimeFault(FaultKind::kOther, "Cannot write index file " + path_ + ": " + std::strerror(errno));
  }
}

// Opens a change, or joins the one already open. On return the header on disk says not clean, and
// with syncing on it has been pushed out before any page is written, so an interruption can be
// seen at the next open.
void IndexFile::BeginChange() {
  CheckOpen();
  if (read_only_) throw RuntimeFault(FaultKind::kOther, "Index file " + path_ + " is read-only");
  if (failed_) {
    throw RuntimeFault(FaultKind::kData, "Index file " + path_ + " must be rebuilt: an earlier update failed");
  }
  if (changing_) return;
  // Must come before the header is written: the change has to build on the newest tree, and a file
  // left unclean by someone else must be refused, not marked anew.
  SyncWithDisk();
  header_.clean = false;
  try {
    WriteHeader();
    SyncData();
  } catch (...) {
    Fail();
    throw;
  }
  changing_ = true;
}

// Called when an update broke off and the cached pages may be half changed. They are dropped
// instead of written, and failed_ makes later changes throw.
void IndexFile::Fail() {
  failed_ = true;
  cache_->Clear();
  ++generation_;
}

// With auto_flush each change is completed on disk by itself. Otherwise the change stays open, and
// later ones join it until Flush or Close.
void IndexFile::EndChange() {
  ++generation_;
  if (options_.auto_flush) {
    Flush();
    return;
  }
  try {
    cache_->Trim();
  } catch (...) {
    Fail();
    throw;
  }
}

// Completes the open change. The order matters: pages first, then a sync, then the clean header.
// Were the header to reach the disk ahead of the pages, an interruption would leave a damaged tree
// marked clean.
void IndexFile::Flush() {
  CheckOpen();
  if (!changing_ || failed_) return;
  try {
    cache_->WriteDirty();
    SyncData();
    header_.clean = true;
    WriteHeader();
    cache_->Trim();
  } catch (...) {
    // The flag may have been set before the failure; it goes back so that memory does not claim a
    // finished update.
    header_.clean = false;
    Fail();
    throw;
  }
  changing_ = false;
}

void IndexFile::CheckKey(std::string_view key, uint32_t recno) const {
  if (key.size() != header_.key_length) {
    throw RuntimeFault(FaultKind::kBadArgument, "Index key of " + std::to_string(key.size()) +
                                                    " bytes where the index has " + std::to_string(header_.key_length));
  }
  if (recno == 0 || recno > kMaxRecno) {
    throw RuntimeFault(FaultKind::kBadArgument, "Record number out of range for an index: " + std::to_string(recno));
  }
}

// ---------------------------------------------------------------------------
// Pages

uint8_t* IndexFile::Fetch(uint32_t page_no, uint32_t level, bool for_write) {
  // Page 0 is the header and can't be part of the tree.
  if (page_no == 0 || page_no >= header_.page_count) Damaged("page pointer out of range");
  PageCache::Page& page = cache_->Get(page_no);
  uint8_t* data = page.data.get();
  // The whole page is examined once while it stays in the cache. Later visits compare just its
  // level and type, which still catches a pointer that leads to the wrong depth.
  if (!page.checked) {
    std::string err = CheckTreePage(data, layout_, level, header_.page_count);
    if (!err.empty()) Damaged(err + " in page " + std::to_string(page_no));
    page.checked = true;
  } else if (data[1] != level || data[0] != (level == 0 ? kLeafPage : kInnerPage)) {
    Damaged("page " + std::to_string(page_no) + " reached at the wrong tree level");
  }
  // Callers edit through the returned pointer, so they must ask for write access before their
  // change or it may not reach the disk.
  if (for_write) cache_->MarkDirty(page_no, page);
  return data;
}

// Takes the head of the free-page list, or adds a page at the end of the file when the list is
// empty. The caller must link the page into the tree.
uint32_t IndexFile::AllocatePage(uint8_t type, uint8_t level, uint8_t** data) {
  uint32_t page_number;
  if (header_.free_head != 0) {
    page_number = header_.free_head;
    if (page_number >= header_.page_count) Damaged("free-page list out of range");
    PageCache::Page& page = cache_->Get(page_number);
    uint32_t next = Load32(page.data.get() + 4);
    if (page.data[0] != kFreePage) Damaged("free-page list leads to a page in use");
    // The link is 0 exactly when this is the last free page. A count of 3 with a link of 0, say,
    // means that list and count disagree.
    if (next >= header_.page_count || header_.free_count == 0 || (next == 0) != (header_.free_count == 1)) {
      Damaged("free-page list is inconsistent");
    }
    header_.free_head = next;
    --header_.free_count;
  } else {
    // One more page would wrap the count round to 0.
    if (header_.page_count == UINT32_MAX) throw RuntimeFault(FaultKind::kOther, "Index file " + path_ + " is full");
    page_number = header_.page_count++;
  }
  PageCache::Page& page = cache_->GetNew(page_number);
  PageView(page.data.get(), &layout_).Format(type, level);
  *data = page.data.get();
  return page_number;
}

// Puts the page at the head of the free list, with the former head stored at byte 4. Its contents
// are given up, so callers first copy out what they still need.
void IndexFile::FreePage(uint32_t page_no) {
  PageCache::Page& page = cache_->GetNew(page_no);
  page.data[0] = kFreePage;
  Store32(page.data.get() + 4, header_.free_head);
  page.checked = false;  // never a tree page again until reallocated
  header_.free_head = page_no;
  ++header_.free_count;
}

// ---------------------------------------------------------------------------
// Paths

void IndexFile::Descend(const uint8_t* target, std::vector<Step>* path) {
  // Leads from the root to the leaf where `target` belongs and leaves the last step at the first
  // entry not below it. That position equals the leaf's count when all its entries are smaller;
  // SettleForward then moves on to the next leaf. An empty tree gives an empty path.
  path->clear();
  if (header_.root == 0) return;
  // The bounds set by the separators passed so far: entries must be at least `lo` and below `hi`.
  // Null means no bound on that side.
  const uint8_t* lo = nullptr;
  const uint8_t* hi = nullptr;
  uint32_t page = header_.root;
  for (size_t depth = 0;; ++depth) {
    uint32_t level = LevelAt(depth);
    PageView view(Fetch(page, level), &layout_);
    uint32_t n = view.count();
    if (level == 0) {
      if ((lo && layout_.Compare(view.entry(0), lo) < 0) || (hi && layout_.Compare(view.entry(n - 1), hi) >= 0)) {
        Damaged("keys outside their parent's bounds in page " + std::to_string(page));
      }
      // Finds the first entry that is not less than the target: among 10, 20, 30 a target of 20
      // gives 1, and 35 gives 3.
      uint32_t a = 0, b = n;
      while (a < b) {
        uint32_t mid = (a + b) / 2;
        if (layout_.Compare(view.entry(mid), target) < 0) {
          a = mid + 1;
        } else {
          b = mid;
        }
      }
      path->push_back(Step{page, a});
      return;
    }
    if (n >= 2 && ((lo && layout_.Compare(view.separator(1), lo) < 0) ||
                   (hi && layout_.Compare(view.separator(n - 1), hi) >= 0))) {
      Damaged("keys outside their parent's bounds in page " + std::to_string(page));
    }
    // An entry equal to a separator lies to its right. With three children and separators 10 and
    // 20, target 20 ends with a = 3 and so child 2, while target 5 ends with a = 1 and child 0.
    uint32_t a = 1, b = n;  // the child is the number of separators <= target
    while (a < b) {
      uint32_t mid = (a + b) / 2;
      if (layout_.Compare(view.separator(mid), target) <= 0) {
        a = mid + 1;
      } else {
        b = mid;
      }
    }
    uint32_t idx = a - 1;
    // At the first or last child there is no separator on that side, and the bound from the level
    // above stays in force.
    if (idx >= 1) lo = view.separator(idx);
    if (idx + 1 < n) hi = view.separator(idx + 1);
    path->push_back(Step{page, idx});
    page = view.child(idx);
  }
}

// Keeps the first `depth` steps and rebuilds the rest along the leftmost or rightmost edge below
// them. Depth 0 starts at the root, which must exist.
void IndexFile::DescendEdge(std::vector<Step>* path, size_t depth, bool leftmost) {
  path->resize(depth);
  uint32_t page;
  if (depth == 0) {
    page = header_.root;
  } else {
    const Step& parent = (*path)[depth - 1];
    page = PageView(Fetch(parent.page, LevelAt(depth - 1)), &layout_).child(parent.pos);
  }
  for (;; ++depth) {
    uint32_t level = LevelAt(depth);
    PageView view(Fetch(page, level), &layout_);
    uint32_t pos = leftmost ? 0 : view.count() - 1;
    path->push_back(Step{page, pos});
    if (level == 0) return;
    page = view.child(pos);
  }
}

// Turns a position just past a leaf's last entry into the first entry of the next leaf. Returns
// false when nothing follows in the tree.
bool IndexFile::SettleForward(std::vector<Step>* path) {
  if (path->empty()) return false;
  Step& leaf = path->back();
  if (leaf.pos < PageView(Fetch(leaf.page, 0), &layout_).count()) return true;
  // Starts at the leaf's parent and climbs to the nearest level that has a child further right; a
  // path of three steps tries depth 1, then 0.
  for (size_t d = path->size() - 1; d-- > 0;) {
    Step& s = (*path)[d];
    if (s.pos + 1 < PageView(Fetch(s.page, LevelAt(d)), &layout_).count()) {
      ++s.pos;
      DescendEdge(path, d + 1, true);
      return true;
    }
  }
  return false;
}

bool IndexFile::StepForward(std::vector<Step>* path) {
  if (path->empty()) return false;
  ++path->back().pos;
  return SettleForward(path);
}

// The leaf position may also stand one past the last entry, as Descend can leave it; stepping back
// then gives that last entry.
bool IndexFile::StepBackward(std::vector<Step>* path) {
  if (path->empty()) return false;
  Step& leaf = path->back();
  if (leaf.pos > 0) {
    --leaf.pos;
    return true;
  }
  for (size_t d = path->size() - 1; d-- > 0;) {
    Step& s = (*path)[d];
    if (s.pos > 0) {
      --s.pos;
      DescendEdge(path, d + 1, false);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Changes

bool IndexFile::Insert(std::string_view key, uint32_t recno) { return ApplyChange(key, recno, &IndexFile::DoInsert); }

bool IndexFile::Erase(std::string_view key, uint32_t recno) { return ApplyChange(key, recno, &IndexFile::DoErase); }

// Runs one insert or erase between BeginChange and EndChange. `change` returns false when it left
// the tree as it was, and the counter that other handles watch then stays put.
bool IndexFile::ApplyChange(std::string_view key, uint32_t recno, bool (IndexFile::*change)(const uint8_t*)) {
  CheckKey(key, recno);
  BeginChange();
  // BeginChange may have switched to a rebuilt file. The open change is ended properly before
  // CheckKey throws for the length that no longer fits.
  if (key.size() != header_.key_length) {  // the file was rebuilt with another key meanwhile
    EndChange();
    CheckKey(key, recno);
  }
  std::string& entry = change_entry_;  // its room kept from one change to the next
  entry.assign(key);
  entry.resize(layout_.entry_size);
  // An entry is the key with the record number behind it, so entries with equal keys are still
  // distinct and have a fixed order.
  StoreEntryRecno(reinterpret_cast<uint8_t*>(entry.data()), layout_.key_length, recno);
  bool changed;
  try {
    changed = (this->*change)(reinterpret_cast<const uint8_t*>(entry.data()));
    if (changed) ++header_.change_counter;
  } catch (...) {
    Fail();
    throw;
  }
  EndChange();
  return changed;
}

bool IndexFile::DoInsert(const uint8_t* entry) {
  const uint32_t entry_size = layout_.entry_size;
  const uint32_t key_size = layout_.key_length;
  if (header_.root == 0) {
    uint8_t* data;
    uint32_t page_number = AllocatePage(kLeafPage, 0, &data);
    PageView(data, &layout_).InsertEntry(0, entry);
    header_.root = page_number;
    header_.height = 1;
    header_.entry_count = 1;
    return true;
  }
  // Record number 0 sorts ahead of any real one, so this finds the first entry with the key,
  // whatever its record number. It may be the first of the next leaf, hence SettleForward.
  if (header_.unique) {
    std::string first(reinterpret_cast<const char*>(entry), key_size);
    first.append(4, '\0');
    Descend(reinterpret_cast<const uint8_t*>(first.data()), &scratch_path_);
    if (SettleForward(&scratch_path_)) {
      const Step& s = scratch_path_.back();
      if (std::memcmp(PageView(Fetch(s.page, 0), &layout_).entry(s.pos), entry, key_size) == 0) return false;
    }
  }
  // The search above was for a different target; the insert needs the path for the full entry.
  Descend(entry, &scratch_path_);
  const Step leaf = scratch_path_.back();
  PageView view(Fetch(leaf.page, 0), &layout_);
  if (leaf.pos < view.count() && std::memcmp(view.entry(leaf.pos), entry, entry_size) == 0) return false;
  if (view.count() < layout_.leaf_capacity) {
    // Marks the page dirty before it is edited; `view` already points at its bytes.
    Fetch(leaf.page, 0, true);
    view.InsertEntry(leaf.pos, entry);
  } else {
    SplitLeaf(scratch_path_.size() - 1, entry);
  }
  ++header_.entry_count;
  return true;
}

// Divides a full leaf in two around the new entry. The n + 1 entries are first laid out in order
// in scratch_, because the left page is formatted anew and refilled from there.
void IndexFile::SplitLeaf(size_t depth, const uint8_t* entry) {
  const uint32_t entry_size = layout_.entry_size;
  const Step s = scratch_path_[depth];
  PageView left(Fetch(s.page, 0, true), &layout_);
  uint32_t n = left.count();
  scratch_.resize(size_t{n + 1} * entry_size);
  std::memcpy(scratch_.data(), left.entry(0), size_t{s.pos} * entry_size);
  std::memcpy(scratch_.data() + size_t{s.pos} * entry_size, entry, entry_size);
  std::memcpy(scratch_.data() + size_t{s.pos + 1} * entry_size, left.entry(s.pos), size_t{n - s.pos} * entry_size);
  // A leaf of 4 entries gives 5 with the new one: 2 stay on the left and 3 go to the right.
  uint32_t left_n = (n + 1) / 2;
  uint32_t right_n = n + 1 - left_n;
  uint8_t* rdata;
  uint32_t rno = AllocatePage(kLeafPage, 0, &rdata);
  PageView right(rdata, &layout_);
  left.Format(kLeafPage, 0);
  std::memcpy(left.entry(0), scratch_.data(), size_t{left_n} * entry_size);
  left.set_count(left_n);
  std::memcpy(right.entry(0), scratch_.data() + size_t{left_n} * entry_size, size_t{right_n} * entry_size);
  right.set_count(right_n);
  // The separator is the right page's whole first entry, record number included, so entries with
  // one key can be spread over several leaves.
  std::string sep(reinterpret_cast<const char*>(right.entry(0)), entry_size);
  InsertIntoParent(depth, reinterpret_cast<const uint8_t*>(sep.data()), rno);
}

// Links `child`, the new right half of the page at `depth` in scratch_path_, into its parent. A
// full parent is split in turn, which can go on up to the root.
void IndexFile::InsertIntoParent(size_t depth, const uint8_t* sep, uint32_t child) {
  const uint32_t entry_size = layout_.entry_size;
  // The root itself was split: a new root takes the old one as child 0 and the new page as child
  // 1. With leaves at level 0, the new root's level is the old height.
  if (depth == 0) {
    if (header_.height >= 64) throw RuntimeFault(FaultKind::kOther, "Index file " + path_ + " is too deep");
    uint8_t* data;
    uint32_t page_number = AllocatePage(kInnerPage, static_cast<uint8_t>(header_.height), &data);
    PageView view(data, &layout_);
    view.set_count(1);
    view.set_child(0, header_.root);
    view.InsertChild(1, sep, child);
    header_.root = page_number;
    ++header_.height;
    return;
  }
  const Step p = scratch_path_[depth - 1];
  uint32_t level = LevelAt(depth - 1);
  PageView view(Fetch(p.page, level, true), &layout_);
  uint32_t n = view.count();
  uint32_t pos = p.pos + 1;
  if (n < layout_.inner_capacity) {
    view.InsertChild(pos, sep, child);
    return;
  }
  // Split: n+1 children with their separators (separator 0 unused).
  std::vector<uint32_t> kids(n + 1);
  std::string seps(size_t{n + 1} * entry_size, '\0');
  // Merges the new child into the old ones: with n = 4 and pos = 2 the order becomes old 0, old 1,
  // new, old 2, old 3.
  for (uint32_t i = 0, j = 0; i <= n; ++i) {
    if (i == pos) {
      kids[i] = child;
      std::memcpy(seps.data() + size_t{i} * entry_size, sep, entry_size);
    } else {
      kids[i] = view.child(j);
      if (j >= 1) std::memcpy(seps.data() + size_t{i} * entry_size, view.separator(j), entry_size);
      ++j;
    }
  }
  auto sep_at = [&](uint32_t i) { return reinterpret_cast<const uint8_t*>(seps.data() + size_t{i} * entry_size); };
  // For n = 4, m is 2: children 0 and 1 stay, and 2 to 4 move right. Separator 2 goes up to the
  // parent and is kept in neither half, since a page's first child has none.
  uint32_t m = (n + 1) / 2;
  view.Format(kInnerPage, static_cast<uint8_t>(level));
  view.set_count(1);
  view.set_child(0, kids[0]);
  for (uint32_t i = 1; i < m; ++i) view.InsertChild(i, sep_at(i), kids[i]);
  uint8_t* rdata;
  uint32_t rno = AllocatePage(kInnerPage, static_cast<uint8_t>(level), &rdata);
  PageView r(rdata, &layout_);
  r.set_count(1);
  r.set_child(0, kids[m]);
  for (uint32_t i = m + 1; i <= n; ++i) r.InsertChild(i - m, sep_at(i), kids[i]);
  std::string pushed(seps, size_t{m} * entry_size, entry_size);
  InsertIntoParent(depth - 1, reinterpret_cast<const uint8_t*>(pushed.data()), rno);
}

bool IndexFile::DoErase(const uint8_t* entry) {
  const uint32_t entry_size = layout_.entry_size;
  if (header_.root == 0) return false;
  Descend(entry, &scratch_path_);
  const Step leaf = scratch_path_.back();
  PageView view(Fetch(leaf.page, 0), &layout_);
  // No look at the next leaf is needed: an entry equal to a separator is sought on its right, so
  // if the entry exists it is in this leaf.
  if (leaf.pos >= view.count() || std::memcmp(view.entry(leaf.pos), entry, entry_size) != 0) return false;
  Fetch(leaf.page, 0, true);
  view.RemoveEntry(leaf.pos);
  --header_.entry_count;
  Rebalance(scratch_path_.size() - 1);
  return true;
}

// Tidies the page at `depth` after something was removed from it, and goes on with the parent
// whenever that lost a child.
void IndexFile::Rebalance(size_t depth) {
  const uint32_t entry_size = layout_.entry_size;
  const Step s = scratch_path_[depth];
  uint32_t level = LevelAt(depth);
  PageView view(Fetch(s.page, level), &layout_);
  uint32_t n = view.count();
  if (depth == 0) {
    if (n == 0) {
      FreePage(s.page);
      header_.root = 0;
      header_.height = 0;
    } else if (level > 0 && n == 1) {
      header_.root = view.child(0);
      FreePage(s.page);
      --header_.height;
    }
    return;
  }
  uint32_t cap = level == 0 ? layout_.leaf_capacity : layout_.inner_capacity;
  // With room for 100, a page holding 25 is left alone and one holding 24 looks for a merge. An
  // empty page is never kept.
  if (n > 0 && n >= cap / 4) return;
  const Step ps = scratch_path_[depth - 1];
  PageView parent(Fetch(ps.page, level + 1, true), &layout_);
  if (n == 0) {
    parent.RemoveChild(ps.pos);
    FreePage(s.page);
    Rebalance(depth - 1);
    return;
  }
  uint32_t pn = parent.count();
  if (pn < 2) return;
  // Pairs the page with its left neighbour, or with the right one if it is the first child:
  // position 3 gives children 2 and 3, position 0 gives 0 and 1.
  uint32_t li = ps.pos > 0 ? ps.pos - 1 : 0;
  uint32_t ri = li + 1;
  uint32_t lno = parent.child(li);
  uint32_t rno = parent.child(ri);
  PageView l(Fetch(lno, level), &layout_);
  PageView r(Fetch(rno, level), &layout_);
  uint32_t ln = l.count(), rn = r.count();
  // Pages are merged whole or not at all: 24 and 80 entries don't fit into 100, and the short page
  // stays as it is.
  if (ln + rn > cap) return;
  Fetch(lno, level, true);
  if (level == 0) {
    std::memcpy(l.entry(ln), r.entry(0), size_t{rn} * entry_size);
    l.set_count(ln + rn);
  } else {
    // The right page's first child has no separator of its own, so the one between the two pages
    // comes down from the parent. It must be read before RemoveChild drops it.
    l.InsertChild(ln, parent.separator(ri), r.child(0));
    for (uint32_t i = 1; i < rn; ++i) l.InsertChild(ln + i, r.separator(i), r.child(i));
  }
  parent.RemoveChild(ri);
  FreePage(rno);
  Rebalance(depth - 1);
}

// ---------------------------------------------------------------------------
// Cursor

bool IndexFile::LoadCurrent(int direction) {
  // Copies the entry under the cursor into current_, from which Next and Prev can find their place
  // after the tree has changed. `direction` is +1 or -1 after a step and 0 after a seek, which has
  // no earlier entry to compare with.
  const Step& leaf = path_steps_.back();
  const uint8_t* entry = PageView(Fetch(leaf.page, 0), &layout_).entry(leaf.pos);
  // Within one leaf the order was checked when the page was read; a step
  // onto another leaf is checked here.
  if (direction != 0 && leaf.page != current_leaf_ && current_.size() == layout_.entry_size) {
    int c = layout_.Compare(entry, reinterpret_cast<const uint8_t*>(current_.data()));
    if ((direction > 0 && c <= 0) || (direction < 0 && c >= 0)) Damaged("keys out of order across pages");
  }
  current_leaf_ = leaf.page;
  current_.assign(reinterpret_cast<const char*>(entry), layout_.entry_size);
  state_ = State::kOnEntry;
  return true;
}

// Puts the cursor on the first entry at or after `target`, or at the end if there is none. The
// cache is trimmed last, once the entry has been copied.
bool IndexFile::PositionAt(const uint8_t* target) {
  Descend(target, &path_steps_);
  path_generation_ = generation_;
  if (!SettleForward(&path_steps_)) {
    state_ = State::kEof;
    path_steps_.clear();
    cache_->Trim();
    return false;
  }
  current_.clear();
  LoadCurrent(0);
  cache_->Trim();
  return true;
}

// Puts the cursor on the first entry at or after the key and returns whether it matches. On false
// the cursor may still stand on a later entry.
bool IndexFile::SeekFirst(std::string_view key, bool exact) {
  CheckOpen();
  const size_t key_size = layout_.key_length;
  std::string& target = seek_target_;  // its room kept from one seek to the next
  if (header_.key_type != KeyType::kCharacter) {
    if (key.size() != key_size) {
      throw RuntimeFault(FaultKind::kBadArgument, "Seek key of the wrong length for a numeric or date index");
    }
    target.assign(key);
    // The zero record number places the target ahead of all entries with this key, so the first of
    // several duplicates is found.
    target.append(4, '\0');
    return PositionAt(reinterpret_cast<const uint8_t*>(target.data())) && key.compare(this->key()) == 0;
  }
  if (key.size() > key_size) {
    // Surplus blanks don't count: with keys of 5 bytes, "ABCDE  " is sought as "ABCDE", while
    // "ABCDEF" can match nothing.
    if (key.find_first_not_of(' ', key_size) != std::string_view::npos) {
      // Longer than any key: no key begins with it; stop after those equal
      // to its first key_length bytes.
      target.assign(key.substr(0, key_size));
      target.append(4, '\xFF');
      PositionAt(reinterpret_cast<const uint8_t*>(target.data()));
      return false;
    }
    key = key.substr(0, key_size);
  }
  // Keys are compared at full length here, so a short one is filled up with blanks: "AB" matches
  // the key "AB   " but not "ABC  ".
  if (exact) {
    target.assign(key);
    target.append(key_size - key.size(), ' ');
    target.append(4, '\0');
    return PositionAt(reinterpret_cast<const uint8_t*>(target.data())) &&
           this->key() == std::string_view(target).substr(0, key_size);
  }
  // Fills up with zero bytes, not blanks, as the rest of the key is left open, and then tests
  // whether the entry found begins with the given text.
  target.assign(key);
  target.append(key_size - key.size() + 4, '\0');
  return PositionAt(reinterpret_cast<const uint8_t*>(target.data())) && KeyBegins(this->key(), key, collation());
}

// Looks for one key and record number together. If that pair is missing, the cursor is left on the
// entry after it, or at the end.
bool IndexFile::SeekEntry(std::string_view key, uint32_t recno) {
  CheckOpen();
  CheckKey(key, recno);
  std::string target(key);
  target.resize(layout_.entry_size);
  StoreEntryRecno(reinterpret_cast<uint8_t*>(target.data()), layout_.key_length, recno);
  return PositionAt(reinterpret_cast<const uint8_t*>(target.data())) && current_ == target;
}

bool IndexFile::First() {
  CheckOpen();
  if (header_.root == 0) {
    state_ = State::kEof;
    return false;
  }
  DescendEdge(&path_steps_, 0, true);
  path_generation_ = generation_;
  LoadCurrent(0);
  cache_->Trim();
  return true;
}

bool IndexFile::Last() {
  CheckOpen();
  if (header_.root == 0) {
    state_ = State::kEof;
    return false;
  }
  DescendEdge(&path_steps_, 0, false);
  path_generation_ = generation_;
  LoadCurrent(0);
  cache_->Trim();
  return true;
}

// Moves to the following entry. From before the start it goes to the first one; at the end it
// stays there.
bool IndexFile::Next() {
  CheckOpen();
  if (state_ == State::kEof) return false;
  if (state_ == State::kBof) return First();
  bool moved;
  if (path_generation_ != generation_) {
    // The tree changed since the cursor stood here: find its entry again,
    // or the one after it when it is gone.
    Descend(reinterpret_cast<const uint8_t*>(current_.data()), &path_steps_);
    path_generation_ = generation_;
    if (!SettleForward(&path_steps_)) {
      moved = false;
    } else {
      const Step& leaf = path_steps_.back();
      const uint8_t* entry = PageView(Fetch(leaf.page, 0), &layout_).entry(leaf.pos);
      // Steps on when the old entry is still there. If the cursor stood on 20 and that was erased
      // from 10, 20, 30, the search has already landed on 30, and another step would skip it.
      moved = std::memcmp(entry, current_.data(), layout_.entry_size) != 0 || StepForward(&path_steps_);
    }
  } else {
    moved = StepForward(&path_steps_);
  }
  if (!moved) {
    state_ = State::kEof;
    path_steps_.clear();
  } else {
    LoadCurrent(+1);
  }
  cache_->Trim();
  return moved;
}

bool IndexFile::Prev() {
  CheckOpen();
  if (state_ == State::kBof) return false;
  if (state_ == State::kEof) return Last();
  // Whether or not the old entry still exists, the one wanted is just before the place found, so
  // unlike in Next no comparison is needed.
  if (path_generation_ != generation_) {
    Descend(reinterpret_cast<const uint8_t*>(current_.data()), &path_steps_);
    path_generation_ = generation_;
  }
  bool moved = StepBackward(&path_steps_);
  if (!moved) {
    state_ = State::kBof;
    path_steps_.clear();
  } else {
    LoadCurrent(-1);
  }
  cache_->Trim();
  return moved;
}

// ---------------------------------------------------------------------------
// Full check

void IndexFile::Verify() {
  CheckOpen();
  // One mark for each page. Tree and free list together must reach every page exactly once; the
  // header is marked beforehand, so a tree pointer to it is reported.
  std::vector<uint8_t> seen(header_.page_count, 0);
  seen[0] = 1;
  uint64_t entries = 0;
  if (header_.root != 0) VerifySubtree(header_.root, header_.height - 1, nullptr, nullptr, &seen, &entries);
  if (entries != header_.entry_count) {
    Damaged("entry count " + std::to_string(header_.entry_count) + " but " + std::to_string(entries) +
            " entries found");
  }
  uint32_t free_pages = 0;
  for (uint32_t p = header_.free_head; p != 0;) {
    // The marks also stop a list that runs in a circle, as its second visit to a page is refused.
    if (p >= header_.page_count || seen[p]) Damaged("free-page list leads to a page in use or out of range");
    seen[p] = 1;
    PageCache::Page& page = cache_->Get(p);
    if (page.data[0] != kFreePage) Damaged("free-page list leads to a page that is not free");
    ++free_pages;
    p = Load32(page.data.get() + 4);
  }
  cache_->Trim();
  if (free_pages != header_.free_count) Damaged("free page count disagrees with the free-page list");
  for (uint32_t p = 1; p < header_.page_count; ++p) {
    if (!seen[p]) Damaged("page " + std::to_string(p) + " is neither in the tree nor free");
  }
}

// Checks a page and all below it against the bounds from above, `lo` included and `hi` excluded,
// null meaning none. Adds the entries found in the leaves to `entries`.
void IndexFile::VerifySubtree(uint32_t page, uint32_t level, const std::string* lo, const std::string* hi,
                              std::vector<uint8_t>* seen, uint64_t* entries) {
  const uint32_t entry_size = layout_.entry_size;
  if ((*seen)[page]) Damaged("page " + std::to_string(page) + " is reached twice");
  (*seen)[page] = 1;
  PageView view(Fetch(page, level), &layout_);
  uint32_t n = view.count();
  auto out_of_bounds = [&](const uint8_t* first, const uint8_t* last) {
    return (lo && layout_.Compare(first, reinterpret_cast<const uint8_t*>(lo->data())) < 0) ||
           (hi && layout_.Compare(last, reinterpret_cast<const uint8_t*>(hi->data())) >= 0);
  };
  if (level == 0) {
    if (out_of_bounds(view.entry(0), view.entry(n - 1))) Damaged("keys outside their parent's bounds");
    *entries += n;
    cache_->Trim();
    return;
  }
  if (n >= 2 && out_of_bounds(view.separator(1), view.separator(n - 1))) Damaged("keys outside their parent's bounds");
  // Copied out before going down, because the leaves below trim the cache and this page's bytes
  // may not be relied on afterwards.
  std::vector<uint32_t> kids(n);
  std::vector<std::string> seps(n);
  for (uint32_t i = 0; i < n; ++i) {
    kids[i] = view.child(i);
    if (i >= 1) seps[i].assign(reinterpret_cast<const char*>(view.separator(i)), entry_size);
  }
  for (uint32_t i = 0; i < n; ++i) {
    // With separators 10 and 20, child 1 must hold entries from 10 to below 20. The first and last
    // child take the missing bound from this page's own.
    const std::string* clo = i >= 1 ? &seps[i] : lo;
    const std::string* chi = i + 1 < n ? &seps[i + 1] : hi;
    VerifySubtree(kids[i], level - 1, clo, chi, seen, entries);
  }
}

}  // namespace hal
