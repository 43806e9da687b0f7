/*
 * Builds an index file from entries given in any order: sorts them, then writes the tree from the
 * leaves upward without going back to a finished page. Each key is joined with its record number
 * into one fixed-length entry and handed to the sorter. Write() drains the sorter in order, drops
 * duplicates and passes the rest to the page writer, which keeps one open page per level. The
 * header goes in after the tree, since it needs the root, height and counts, and committing the
 * replacement file is the last step. A builder serves for a single build.
 */
#include "runtime/storage/index/index_builder.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/path_names.h"
#include "runtime/core/posix_file_io.h"
#include "runtime/core/replacement_file.h"
#include "runtime/core/system_memory_block.h"
#include "runtime/storage/index/index_file.h"

namespace hal {

namespace {

ExternalSorterOptions SorterOptions(const std::string& path, const IndexDefinition& definition,
                                    const IndexOptions& options) {
  ExternalSorterOptions o;
  o.memory_bytes = options.sort_memory;
  o.temp_dir = DirectoryName(path);
  // Only the key is collated; the 4 record number bytes behind it compare as plain bytes and order
  // entries of equal keys.
  if (CollationFor(definition.key_type) == KeyCollation::kCp437Letters) o.collated_prefix = definition.key_length;
  return o;
}

[[noreturn]] void ThrowWrite(const std::string& name) {
  throw RuntimeFault(FaultKind::kOther, "Cannot write index file " + name + ": " + std::strerror(errno));
}

void WriteAt(FileIo& io, int fd, const uint8_t* data, size_t n, uint64_t offset, const std::string& name) {
  if (!io.WriteAt(fd, data, n, offset)) ThrowWrite(name);
}

// Writes tree pages bottom-up in ascending page numbers: leaves are filled
// in key order, and each finished page becomes the next child of the page
// being filled one level up.
class PageWriter {
 public:
  // The buffer has a spare page because WritePage() copies first and checks the limit afterwards.
  PageWriter(int fd, FileIo& io, const PageLayout& layout, std::string name)
      : fd_(fd), io_(io), layout_(layout), name_(std::move(name)), buffer_(kWriteBytes + layout.page_size) {}

  // Entries must arrive in ascending order, as each one is put at the end of the open leaf. A full
  // leaf is written only when another entry comes, so no empty leaf is left over at the end.
  void AddEntry(const uint8_t* e) {
    PageView v(LevelAt(0).page.data(), &layout_);  // the buffer stays put when levels_ grows
    if (v.count() == layout_.leaf_capacity) {
      Emit(0);
    }
    // The first entry of a page is remembered because the level above needs it as the separator
    // for this page.
    if (v.count() == 0) levels_[0].first.assign(reinterpret_cast<const char*>(e), layout_.entry_size);
    std::memcpy(v.entry(v.count()), e, layout_.entry_size);
    v.set_count(v.count() + 1);
  }

  // Writes the pages still being filled; returns the root page (0 when no
  // entry was added) and sets `*height`.
  uint32_t Finish(uint32_t* height) {
    uint32_t root = 0;
    *height = 0;
    if (!levels_.empty() && PageView(levels_[0].page.data(), &layout_).count() > 0) {
      // Closes the levels from the bottom up. Emit() can fill the page above and add a new top
      // level, so the size is read again on each round. If leaves held 2 entries, adding a, b, c
      // would write a and b as page 1; here c becomes page 2, then the inner page over both
      // becomes root page 3, with height 2.
      for (size_t l = 0; l < levels_.size(); ++l) {
        if (l + 1 == levels_.size()) {
          // The top page has no parent to be handed to, so it is written directly and its number
          // is the root.
          root = WritePage(levels_[l].page.data());
          *height = static_cast<uint32_t>(l + 1);
        } else {
          Emit(l);
        }
      }
    }
    FlushBuffer();
    return root;
  }

  // Includes page 0, the header: after three tree pages this is 4.
  uint32_t page_count() const { return next_page_; }

 private:
  struct Level {
    std::vector<uint8_t> page;
    std::string first;  // the smallest entry below the page being filled
  };

  // Creates levels as they are first needed. This may move the Level objects, so references to
  // them must not be kept across a call, though the page bytes stay where they are.
  Level& LevelAt(size_t l) {
    while (levels_.size() <= l) {
      Level level;
      level.page.assign(layout_.page_size, 0);
      PageView(level.page.data(), &layout_)
          .Format(levels_.empty() ? kLeafPage : kInnerPage, static_cast<uint8_t>(levels_.size()));
      levels_.push_back(std::move(level));
    }
    return levels_[l];
  }

  // Writes the page of level `l` and hands it to level l+1.
  void Emit(size_t l) {
    uint32_t no = WritePage(levels_[l].page.data());
    // Taken out before AddChild(), which may reallocate levels_ and leave a reference into it
    // dangling.
    std::string first = std::move(levels_[l].first);
    // The page has been copied to the write buffer by now, so its memory can be formatted for the
    // next page of the level.
    PageView(levels_[l].page.data(), &layout_).Format(l == 0 ? kLeafPage : kInnerPage, static_cast<uint8_t>(l));
    AddChild(l + 1, first, no);
  }

  void AddChild(size_t l, const std::string& first, uint32_t child) {
    LevelAt(l);
    PageView v(levels_[l].page.data(), &layout_);
    if (v.count() == layout_.inner_capacity) {
      // A full inner page is passed upward in the same way, so one new entry can close a page on
      // several levels. Afterwards `v` shows the same memory, now empty.
      Emit(l);
    }
    // The first child is stored without a separator; its smallest entry is kept as the smallest of
    // the whole page and travels up with it.
    if (v.count() == 0) {
      levels_[l].first = first;
      v.set_child(0, child);
      v.set_count(1);
    } else {
      v.InsertChild(v.count(), reinterpret_cast<const uint8_t*>(first.data()), child);
    }
  }

  uint32_t WritePage(const uint8_t* page) {
    // Page numbers have 32 bits; stopping here keeps next_page_ from wrapping round to 0, the
    // header's page.
    if (next_page_ == UINT32_MAX) throw RuntimeFault(FaultKind::kOther, "Index file " + name_ + " is too large");
    uint32_t no = next_page_++;
    uint8_t* at = buffer_.data() + buffered_;
    std::memcpy(at, page, layout_.page_size);
    // Seals the copy in the buffer, once the page's content is final.
    SealPage(at, layout_.page_size);
    buffered_ += layout_.page_size;
    if (buffered_ >= kWriteBytes) FlushBuffer();
    return no;
  }

  void FlushBuffer() {
    if (buffered_ == 0) return;
    // Buffered pages have consecutive numbers, so one write at the offset of the first covers
    // them. With 4096-byte pages the first write holds 256 pages at offset 4096, and the next
    // begins with page 257.
    WriteAt(io_, fd_, buffer_.data(), buffered_, uint64_t{buffer_first_} * layout_.page_size, name_);
    buffer_first_ = next_page_;
    buffered_ = 0;
  }

  // Bytes of pages gathered before a write.
  static constexpr size_t kWriteBytes = size_t{1} << 20;

  int fd_;
  FileIo& io_;
  PageLayout layout_;
  std::string name_;
  std::vector<Level> levels_;
  SystemMemoryBlock buffer_;  // pages written but not yet in the file
  size_t buffered_ = 0;
  // Page 0 is left for the header, which also lets a root of 0 stand for an empty tree.
  uint32_t buffer_first_ = 1;
  uint32_t next_page_ = 1;
};

}  // namespace

// The sorter's options use path_, so path_ must stay declared before sorter_. The sorter is set up
// before the definition has been checked, but it allocates its buffers only when records arrive.
IndexBuilder::IndexBuilder(const std::string& path, const IndexDefinition& definition, const IndexOptions& options)
    : path_(ResolveFileName(path)),
      definition_(definition),
      options_(options),
      sorter_(definition.key_length + 4, SorterOptions(path_, definition, options)) {
  std::string err = CheckIndexGeometry(options_.page_size, definition_.key_type, definition_.key_length);
  if (!err.empty()) throw RuntimeFault(FaultKind::kBadArgument, "Cannot build index " + path_ + ": " + err);
  if (definition_.key_expression.size() > MaxKeyExpressionLength(options_.page_size)) {
    throw RuntimeFault(FaultKind::kBadArgument, "Cannot build index " + path_ + ": key expression too long");
  }
  record_.resize(definition_.key_length + 4);
}

IndexBuilder::~IndexBuilder() = default;

// Checks everything before the sorter is touched, so a rejected entry leaves the build as it was.
// The entry is put together in record_, which is reused for each call.
void IndexBuilder::Add(std::string_view key, uint32_t recno) {
  if (finished_) throw RuntimeFault(FaultKind::kOther, "IndexBuilder::Add after Finish");
  // The sorter takes fixed-length records, so a shorter or longer key cannot be padded or cut here
  // without changing its meaning.
  if (key.size() != definition_.key_length) {
    throw RuntimeFault(FaultKind::kBadArgument, "Index key of " + std::to_string(key.size()) +
                                                    " bytes where the index has " +
                                                    std::to_string(definition_.key_length));
  }
  if (recno == 0 || recno == 0xFFFFFFFFu) {
    throw RuntimeFault(FaultKind::kBadArgument, "Record number out of range for an index: " + std::to_string(recno));
  }
  std::memcpy(record_.data(), key.data(), key.size());
  StoreEntryRecno(reinterpret_cast<uint8_t*>(record_.data()), static_cast<uint32_t>(definition_.key_length), recno);
  sorter_.Add(record_.data());
}

// If Write() throws, the file is not opened.
std::unique_ptr<IndexFile> IndexBuilder::Finish() {
  Write();
  return Open();
}

std::unique_ptr<IndexFile> IndexBuilder::Open() const { return IndexFile::Open(path_, options_); }

void IndexBuilder::Write() {
  if (finished_) throw RuntimeFault(FaultKind::kOther, "IndexBuilder::Finish called twice");
  // Set before the work starts, so a build that failed part way cannot be run again on a
  // half-drained sorter.
  finished_ = true;
  sorter_.Finish();
  std::shared_ptr<FileIo> io = options_.io ? options_.io : std::make_shared<PosixFileIo>();
  // Readable by whoever could read the index it replaces.
  ReplacementFile::Options aside;
  aside.keep_mode = true;
  aside.sync = options_.sync;
  // The pages go to a file apart from the target, which is replaced only by Commit() below.
  std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(path_, aside, *io);
  if (!file) {
    throw RuntimeFault(FaultKind::kOpenFailed, "Cannot create index file " + path_ + ": " + std::strerror(errno));
  }
  PageLayout layout(options_.page_size, static_cast<uint32_t>(definition_.key_length));
  PageWriter writer(file->fd(), *io, layout, path_);
  const size_t kl = definition_.key_length;
  const size_t es = kl + 4;
  std::string last;
  uint64_t entries = 0;
  const uint8_t* rec;
  while (sorter_.Next(&rec)) {
    // `last` is empty only before the first entry, as a stored entry has at least its 4 record
    // number bytes.
    if (!last.empty()) {
      // Duplicates are neighbours after the sort, so comparing with the last entry kept is enough.
      // With 8-byte keys a unique index compares 8 bytes and keeps the first entry of each key;
      // otherwise all 12 count, and only the same key with the same record number is dropped.
      if (std::memcmp(rec, last.data(), definition_.unique ? kl : es) == 0) continue;
    }
    last.assign(reinterpret_cast<const char*>(rec), es);
    writer.AddEntry(rec);
    ++entries;
  }
  IndexHeader h;
  h.page_size = options_.page_size;
  h.key_type = definition_.key_type;
  h.key_length = static_cast<uint32_t>(kl);
  h.unique = definition_.unique;
  h.clean = true;
  // Must run before page_count() is read, since it writes the pages still open and gives them
  // numbers. It also fills in h.height.
  h.root = writer.Finish(&h.height);
  h.page_count = writer.page_count();
  // Counts the entries written, which is fewer than added() when duplicates were dropped.
  h.entry_count = entries;
  h.change_counter = 1;
  h.collation = CollationFor(definition_.key_type);
  h.table = table_;
  h.key_expression = definition_.key_expression;
  std::vector<uint8_t> page(h.page_size);
  EncodeIndexHeader(h, page.data());
  WriteAt(*io, file->fd(), page.data(), page.size(), 0, path_);
  // Comes after every page and the header have been written, so the index that takes over the name
  // is complete.
  if (!file->Commit()) ThrowWrite(path_);
}

}  // namespace hal
