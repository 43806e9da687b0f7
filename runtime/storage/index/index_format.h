// The on-disk layout of an index file (extension ".ntx").
//
// The file is a sequence of pages of one size (a power of two, 512 to
// 65536 bytes, 4096 by default). Integers are little-endian except inside
// entries. Page 0 is the header:
//
//   offset size  field
//        0    8  magic "HalIdx\r\x1a"
//        8    2  format version (2)
//       10    1  collation of character keys (KeyCollation); 0 for others
//       11    1  reserved, 0
//       12    4  page size
//       16    4  key length in bytes
//       20    1  key type: 'C' character, 'N' numeric, 'D' date
//       21    1  unique: 1 when only the first record of each key is kept
//       22    1  clean: 1 when the file was completely written; 0 while an
//                update is in progress (a file found with 0 on opening was
//                left by a crash and must be rebuilt)
//       23    1  tree height: 0 for an empty index, 1 when the root is a leaf
//       24    4  root page (0 for an empty index)
//       28    4  page count, the header included; the file is this many
//                pages long
//       32    4  first page of the free-page list (0 when none)
//       36    4  number of free pages
//       40    8  number of entries
//       48    8  change counter, raised by every modification, so that
//                other processes notice changes and drop their cached pages
//       56    8  the table's size in bytes when the index last agreed with it
//       64    8  the table's modification time then, in nanoseconds
//       72    8  the table's change stamp then (runtime/storage/dbf/change_stamp.h)
//       80    4  the record count in the table's header then
//       84    2  reserved, 0
//       86    2  length n of the key expression text
//       88    n  the key expression text, byte for byte as given
//     88+n    4  CRC-32C of bytes 0 .. 88+n-1
//
// Bytes 56-83 let an opener tell cheaply whether the table changed behind
// the index's back: every writer that keeps the index in step with the
// table records the table's figures after its change; a table whose
// figures differ was changed by someone who did not (another program that
// appended or changed a record in place moves the size, the time or the
// count), and the index is rebuilt. All zero: never recorded.
//
// Every other page starts with a 12-byte page header:
//
//        0    1  page type: 1 leaf, 2 inner, 3 free
//        1    1  level: 0 for leaves, the parent's level - 1 for children
//        2    2  count: entries of a leaf, children of an inner page
//        4    4  next free page (free pages only; 0 otherwise)
//        8    4  CRC-32C of the page's other bytes (0-7 and 12 to the end),
//                written with the page and checked whenever it is read
//
// An entry is the key (key length bytes) followed by the record number as 4
// bytes big-endian. Entries are ordered by key under the index's collation
// (index_key.h) and then by record number. A leaf holds `count` entries in
// strictly ascending order from offset 12. An inner page holds child 0 at
// offset 12, then count-1 pairs (separator entry, child page) from offset
// 16; separator i is the smallest entry of child i's subtree (or any entry
// between child i-1's largest and child i's smallest), so child i holds the
// entries from separator i up to, not including, separator i+1.
//
// Version 1 files (no page checksums, no table figures) are still
// recognised so that their key text can be read and the index rebuilt.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_INDEX_FORMAT_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_INDEX_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/core/cp437_collation.h"
#include "runtime/storage/index/index_key.h"

namespace hal {

inline constexpr char kIndexMagic[8] = {'H', 'a', 'l', 'I', 'd', 'x', '\r', '\x1a'};
inline constexpr uint16_t kIndexFormatVersion = 2;
inline constexpr uint16_t kOldIndexFormatVersion = 1;
inline constexpr uint32_t kMinIndexPageSize = 512;
inline constexpr uint32_t kMaxIndexPageSize = 65536;
inline constexpr uint32_t kDefaultIndexPageSize = 4096;
// The longest key expression text; on pages smaller than 1118 bytes the
// limit is the page size - 94.
inline constexpr size_t kMaxKeyExpressionLength = 1024;
inline constexpr size_t kKeyTextLengthOffset = 86;
inline constexpr size_t kIndexHeaderFixedSize = 88;
inline constexpr size_t kPageHeaderSize = 12;
inline constexpr size_t kPageChecksumOffset = 8;

inline constexpr uint8_t kLeafPage = 1;
inline constexpr uint8_t kInnerPage = 2;
inline constexpr uint8_t kFreePage = 3;

// What an index records of its table when it last agreed with it.
struct TableFigures {
  uint64_t size = 0;
  int64_t modified_ns = 0;
  uint64_t change_stamp = 0;
  uint32_t records = 0;

  bool recorded() const { return size != 0 || modified_ns != 0; }
  bool operator==(const TableFigures&) const = default;
};

// The fields of the header page.
struct IndexHeader {
  uint32_t page_size = kDefaultIndexPageSize;
  KeyType key_type = KeyType::kCharacter;
  uint32_t key_length = 0;
  bool unique = false;
  bool clean = true;
  uint32_t height = 0;
  uint32_t root = 0;
  uint32_t page_count = 1;
  uint32_t free_head = 0;
  uint32_t free_count = 0;
  uint64_t entry_count = 0;
  uint64_t change_counter = 0;
  KeyCollation collation = KeyCollation::kBytes;
  TableFigures table;
  std::string key_expression;
};

// Seals a tree or free page of `page_size` bytes with its checksum.
void SealPage(uint8_t* page, uint32_t page_size);
// True when the page's checksum matches its contents.
bool PageSealIntact(const uint8_t* page, uint32_t page_size);

// The longest key expression a header page of `page_size` bytes holds.
size_t MaxKeyExpressionLength(uint32_t page_size);

// Returns "" when a key of `key_type` and `key_length` can be indexed on
// pages of `page_size` bytes (a page must hold at least four entries), else
// what is wrong.
std::string CheckIndexGeometry(uint32_t page_size, KeyType key_type, size_t key_length);

// Writes `header` into the `page_size` bytes at `page`, zero-filling the
// rest and sealing it with the checksum. The expression must fit.
void EncodeIndexHeader(const IndexHeader& header, uint8_t* page);

// Reads the header from the first `size` bytes of a file. Returns "" and
// fills `*out` when they hold a sound header, else what is wrong (bad magic,
// version, checksum or field values). Pass at least kMinIndexPageSize bytes,
// or the whole header page when the page size is known.
std::string DecodeIndexHeader(const uint8_t* data, size_t size, IndexHeader* out);

// Reads what a rebuild needs (key text, type, length, unique) from the
// header of a version 1 file. Returns false when the bytes are not a sound
// version 1 header.
bool DecodeOldIndexHeader(const uint8_t* data, size_t size, IndexHeader* out);

// The page layout of one index: where entries, children and separators sit
// for a key length and page size.
struct PageLayout {
  PageLayout(uint32_t page_size, uint32_t key_length, KeyCollation collation = KeyCollation::kBytes)
      : page_size(page_size),
        collation(collation),
        key_length(key_length),
        entry_size(key_length + 4),
        leaf_capacity((page_size - kPageHeaderSize) / entry_size),
        inner_capacity(1 + (page_size - kPageHeaderSize - 4) / (entry_size + 4)) {}

  // Orders two entries: the keys under the collation, then the record
  // numbers. < 0, 0 (the same bytes) or > 0.
  int Compare(const uint8_t* a, const uint8_t* b) const;

  uint32_t page_size;
  KeyCollation collation;
  uint32_t key_length;
  uint32_t entry_size;
  uint32_t leaf_capacity;   // entries per leaf
  uint32_t inner_capacity;  // children per inner page
};

// Raw field access on a page buffer.
inline uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Load32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline void Store16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Store32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The record number in the last 4 bytes of an entry.
inline uint32_t EntryRecno(const uint8_t* entry, uint32_t key_length) {
  const uint8_t* p = entry + key_length;
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
__attribute__((always_inline)) inline int PageLayout::Compare(const uint8_t* a, const uint8_t* b) const {
  if (collation == KeyCollation::kBytes) return std::memcmp(a, b, entry_size);
  const int c = Cp437CollatedCompare(a, b, key_length);
  if (c != 0) return c;
  const uint32_t x = EntryRecno(a, key_length), y = EntryRecno(b, key_length);
  return x < y ? -1 : (x > y ? 1 : 0);
}
inline void StoreEntryRecno(uint8_t* entry, uint32_t key_length, uint32_t recno) {
  uint8_t* p = entry + key_length;
  p[0] = static_cast<uint8_t>(recno >> 24);
  p[1] = static_cast<uint8_t>(recno >> 16);
  p[2] = static_cast<uint8_t>(recno >> 8);
  p[3] = static_cast<uint8_t>(recno);
}

// A view of one tree page (leaf or inner) in a page buffer.
class PageView {
 public:
  PageView(uint8_t* data, const PageLayout* layout) : data_(data), layout_(layout) {}

  uint8_t* data() const { return data_; }
  uint8_t type() const { return data_[0]; }
  uint8_t level() const { return data_[1]; }
  uint32_t count() const { return Load16(data_ + 2); }
  void set_count(uint32_t n) const { Store16(data_ + 2, static_cast<uint16_t>(n)); }
  // Clears the page and makes it an empty page of `type` at `level`.
  void Format(uint8_t type, uint8_t level) const {
    std::memset(data_, 0, layout_->page_size);
    data_[0] = type;
    data_[1] = level;
  }

  // Leaf entry i, 0 <= i < count.
  uint8_t* entry(uint32_t i) const { return data_ + kPageHeaderSize + size_t{i} * layout_->entry_size; }
  // Inner page child i, 0 <= i < count.
  uint32_t child(uint32_t i) const { return Load32(child_slot(i)); }
  void set_child(uint32_t i, uint32_t page) const { Store32(child_slot(i), page); }
  // Inner page separator i (the lower bound of child i), 1 <= i < count.
  uint8_t* separator(uint32_t i) const { return pair(i); }

  // Leaf: inserts `e` at position `pos`, shifting the rest up. Requires room.
  void InsertEntry(uint32_t pos, const uint8_t* e) const;
  // Leaf: removes entry `pos`.
  void RemoveEntry(uint32_t pos) const;
  // Inner: inserts child `page` at position `pos` >= 1 with separator `sep`
  // before it. Requires room.
  void InsertChild(uint32_t pos, const uint8_t* sep, uint32_t page) const;
  // Inner: removes child `pos` and the separator before it (for pos 0, the
  // separator after it, child 1 taking its place). Removing the only child
  // leaves the page empty.
  void RemoveChild(uint32_t pos) const;

 private:
  uint8_t* pair(uint32_t i) const { return data_ + kPageHeaderSize + 4 + size_t{i - 1} * (layout_->entry_size + 4); }
  uint8_t* child_slot(uint32_t i) const { return i == 0 ? data_ + kPageHeaderSize : pair(i) + layout_->entry_size; }

  uint8_t* data_;
  const PageLayout* layout_;
};

// Checks a tree page read from disk: its type and level (`expected_level`),
// its count, the strict order of its entries or separators and that its
// children lie in 1 .. page_count-1. Returns "" when sound, else what is
// wrong.
std::string CheckTreePage(const uint8_t* page, const PageLayout& layout, uint32_t expected_level, uint32_t page_count);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_INDEX_FORMAT_H_
