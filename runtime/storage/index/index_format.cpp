/*
 * Converts an index file's header between its struct and page bytes, seals and verifies the other
 * pages with a checksum, and inserts, removes and checks entries directly in page buffers. A
 * header decode trusts no field until the checksum over it has matched, then tests the values
 * against each other. The PageView edits change bytes and the count but not the checksum, so
 * SealPage has to run after the last edit of a page. CheckTreePage looks only at structure and
 * leaves the checksum to PageSealIntact.
 */
#include "runtime/storage/index/index_format.h"

#include <array>

#include "runtime/core/crc32c.h"

namespace hal {

namespace {

// Each slot holds the CRC of one byte value after eight shift steps. For i = 128, seven shifts
// bring c to 1, and the eighth gives 0xEDB88320.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

// v & (v - 1) clears the lowest set bit, so 4096 & 4095 is 0 while 4097 & 4096 is not. Zero would
// pass that test and is excluded by hand.
bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// The checksum of version 1 headers: CRC-32, the reflected 0xEDB88320.
uint32_t OldHeaderCrc(const uint8_t* data, size_t n) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t PageChecksum(const uint8_t* page, uint32_t page_size) {
  // The sum skips its own four bytes, 8 to 11: the CRC of bytes 0-7 is carried on as the start for
  // bytes 12 to the end. This relies on the checksum being the last field of the page header.
  uint32_t crc = Crc32c(page, kPageChecksumOffset);
  return Crc32c(page + kPageHeaderSize, page_size - kPageHeaderSize, crc);
}

}  // namespace

void SealPage(uint8_t* page, uint32_t page_size) { Store32(page + kPageChecksumOffset, PageChecksum(page, page_size)); }

bool PageSealIntact(const uint8_t* page, uint32_t page_size) {
  return Load32(page + kPageChecksumOffset) == PageChecksum(page, page_size);
}

size_t MaxKeyExpressionLength(uint32_t page_size) {
  // The 6 covers the 4 checksum bytes after the text and leaves 2 over, so a 512-byte page takes
  // 418 bytes of text. The comparison keeps the unsigned subtraction from wrapping for tiny page
  // sizes.
  size_t by_page = page_size > kIndexHeaderFixedSize + 6 ? page_size - kIndexHeaderFixedSize - 6 : 0;
  return by_page < kMaxKeyExpressionLength ? by_page : kMaxKeyExpressionLength;
}

std::string CheckIndexGeometry(uint32_t page_size, KeyType key_type, size_t key_length) {
  if (!IsPowerOfTwo(page_size) || page_size < kMinIndexPageSize || page_size > kMaxIndexPageSize) {
    return "bad page size " + std::to_string(page_size);
  }
  switch (key_type) {
    case KeyType::kCharacter:
      if (key_length < 1 || key_length > kMaxKeyLength) return "bad key length " + std::to_string(key_length);
      break;
    case KeyType::kNumeric:
      if (key_length != kNumericKeyLength) return "bad numeric key length " + std::to_string(key_length);
      break;
    case KeyType::kDate:
      if (key_length != kDateKeyLength) return "bad date key length " + std::to_string(key_length);
      break;
    default: return "bad key type";
  }
  // The layout subtracts the page header from the page size and narrows the key length, so both
  // are range-checked first. On 512-byte pages a key of 121 bytes gives 500 / 125 = 4 entries per
  // leaf, while 122 bytes gives 3 and is refused.
  PageLayout layout(page_size, static_cast<uint32_t>(key_length));
  if (layout.leaf_capacity < 4 || layout.inner_capacity < 4) {
    return "key length " + std::to_string(key_length) + " too long for pages of " + std::to_string(page_size) +
           " bytes";
  }
  return "";
}

void EncodeIndexHeader(const IndexHeader& h, uint8_t* page) {
  std::memset(page, 0, h.page_size);
  std::memcpy(page, kIndexMagic, 8);
  Store16(page + 8, kIndexFormatVersion);
  page[10] = static_cast<uint8_t>(h.collation);
  Store32(page + 12, h.page_size);
  Store32(page + 16, h.key_length);
  page[20] = static_cast<uint8_t>(h.key_type);
  page[21] = h.unique ? 1 : 0;
  page[22] = h.clean ? 1 : 0;
  page[23] = static_cast<uint8_t>(h.height);
  Store32(page + 24, h.root);
  Store32(page + 28, h.page_count);
  Store32(page + 32, h.free_head);
  Store32(page + 36, h.free_count);
  Store32(page + 40, static_cast<uint32_t>(h.entry_count));
  Store32(page + 44, static_cast<uint32_t>(h.entry_count >> 32));
  Store32(page + 48, static_cast<uint32_t>(h.change_counter));
  Store32(page + 52, static_cast<uint32_t>(h.change_counter >> 32));
  Store32(page + 56, static_cast<uint32_t>(h.table.size));
  Store32(page + 60, static_cast<uint32_t>(h.table.size >> 32));
  const uint64_t modified = static_cast<uint64_t>(h.table.modified_ns);
  Store32(page + 64, static_cast<uint32_t>(modified));
  Store32(page + 68, static_cast<uint32_t>(modified >> 32));
  Store32(page + 72, static_cast<uint32_t>(h.table.change_stamp));
  Store32(page + 76, static_cast<uint32_t>(h.table.change_stamp >> 32));
  Store32(page + 80, h.table.records);
  size_t n = h.key_expression.size();
  Store16(page + kKeyTextLengthOffset, static_cast<uint16_t>(n));
  std::memcpy(page + kIndexHeaderFixedSize, h.key_expression.data(), n);
  // Has to come last, since it covers everything before it. With 20 bytes of text it sums bytes
  // 0-107 and is stored at 108; the zero tail of the page is not covered.
  Store32(page + kIndexHeaderFixedSize + n, Crc32c(page, kIndexHeaderFixedSize + n));
}

std::string DecodeIndexHeader(const uint8_t* data, size_t size, IndexHeader* out) {
  if (size < kIndexHeaderFixedSize + 4) return "file too short for an index header";
  if (std::memcmp(data, kIndexMagic, 8) != 0) return "not an index file (bad magic number)";
  uint16_t version = Load16(data + 8);
  // Decided before any checksum, because version 1 keeps its text length and checksum at other
  // offsets. DecodeOldIndexHeader reads such a file.
  if (version == kOldIndexFormatVersion) return "an index of an older format";
  if (version != kIndexFormatVersion) return "unknown index format version " + std::to_string(version);
  // Filled locally, so a failed decode leaves *out untouched.
  IndexHeader h;
  h.page_size = Load32(data + 12);
  h.key_length = Load32(data + 16);
  h.key_type = static_cast<KeyType>(data[20]);
  size_t n = Load16(data + kKeyTextLengthOffset);
  // n is still unverified here, and this bound keeps the checksum reads inside the buffer. A
  // 500-byte text needs 592 bytes, so passing only the first 512 ends here even for a sound file.
  if (kIndexHeaderFixedSize + n + 4 > size) return "key expression runs past the header page";
  uint32_t stored_crc = Load32(data + kIndexHeaderFixedSize + n);
  if (Crc32c(data, kIndexHeaderFixedSize + n) != stored_crc) return "header checksum mismatch";
  std::string geometry = CheckIndexGeometry(h.page_size, h.key_type, h.key_length);
  if (!geometry.empty()) return geometry;
  if (n > MaxKeyExpressionLength(h.page_size)) return "key expression too long";
  if (data[21] > 1 || data[22] > 1) return "bad flag byte";
  if (data[10] > static_cast<uint8_t>(KeyCollation::kCp437Letters))
    return "unknown collation " + std::to_string(data[10]);
  h.unique = data[21] == 1;
  h.clean = data[22] == 1;
  h.height = data[23];
  h.root = Load32(data + 24);
  h.page_count = Load32(data + 28);
  h.free_head = Load32(data + 32);
  h.free_count = Load32(data + 36);
  // Each half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  h.entry_count = uint64_t{Load32(data + 40)} | (uint64_t{Load32(data + 44)} << 32);
  h.change_counter = uint64_t{Load32(data + 48)} | (uint64_t{Load32(data + 52)} << 32);
  h.collation = static_cast<KeyCollation>(data[10]);
  h.table.size = uint64_t{Load32(data + 56)} | (uint64_t{Load32(data + 60)} << 32);
  h.table.modified_ns = static_cast<int64_t>(uint64_t{Load32(data + 64)} | (uint64_t{Load32(data + 68)} << 32));
  h.table.change_stamp = uint64_t{Load32(data + 72)} | (uint64_t{Load32(data + 76)} << 32);
  h.table.records = Load32(data + 80);
  h.key_expression.assign(reinterpret_cast<const char*>(data + kIndexHeaderFixedSize), n);
  if (h.page_count < 1) return "bad page count";
  // Page 0 is the header, so root 0 can stand for an empty index. Root, height and entry count
  // must therefore become zero together when the last entry goes.
  if ((h.root == 0) != (h.height == 0)) return "root page and tree height disagree";
  if ((h.root == 0) != (h.entry_count == 0)) return "root page and entry count disagree";
  if (h.root >= h.page_count) return "root page out of range";
  if (h.height > 64) return "tree height out of range";
  // The header page is never free, so at most page_count - 1 pages can be on the list.
  if (h.free_head >= h.page_count || h.free_count >= h.page_count) return "free-page list out of range";
  if ((h.free_head == 0) != (h.free_count == 0)) return "free-page list and free count disagree";
  *out = std::move(h);
  return "";
}

bool DecodeOldIndexHeader(const uint8_t* data, size_t size, IndexHeader* out) {
  // Version 1: the same fields up to offset 56, then the text's length, the
  // text and a CRC-32 of everything before it.
  constexpr size_t kOldFixedSize = 58;
  if (size < kOldFixedSize + 4 || std::memcmp(data, kIndexMagic, 8) != 0) return false;
  if (Load16(data + 8) != kOldIndexFormatVersion) return false;
  size_t n = Load16(data + 56);
  if (kOldFixedSize + n + 4 > size || n > kMaxKeyExpressionLength) return false;
  if (OldHeaderCrc(data, kOldFixedSize + n) != Load32(data + kOldFixedSize + n)) return false;
  // Fields not read below keep their defaults, so the result describes an empty index, not the old
  // tree.
  IndexHeader h;
  h.key_length = Load32(data + 16);
  h.key_type = static_cast<KeyType>(data[20]);
  h.page_size = Load32(data + 12);
  if (!CheckIndexGeometry(h.page_size, h.key_type, h.key_length).empty()) return false;
  h.unique = data[21] == 1;
  h.key_expression.assign(reinterpret_cast<const char*>(data + kOldFixedSize), n);
  *out = std::move(h);
  return true;
}

// pos may equal the count, which moves nothing and appends. `e` must not point into the entries
// being shifted, as they move before it is copied.
void PageView::InsertEntry(uint32_t pos, const uint8_t* e) const {
  uint32_t n = count();
  uint32_t es = layout_->entry_size;
  uint8_t* at = entry(pos);
  std::memmove(at + es, at, size_t{n - pos} * es);
  std::memcpy(at, e, es);
  set_count(n + 1);
}

// pos must be below the count, or n - pos - 1 wraps. With 5 entries and pos 2, the last two move
// down.
void PageView::RemoveEntry(uint32_t pos) const {
  uint32_t n = count();
  uint32_t es = layout_->entry_size;
  uint8_t* at = entry(pos);
  std::memmove(at, at + es, size_t{n - pos - 1} * es);
  set_count(n - 1);
}

void PageView::InsertChild(uint32_t pos, const uint8_t* sep, uint32_t page) const {
  uint32_t n = count();
  size_t stride = layout_->entry_size + 4;
  uint8_t* at = pair(pos);
  // The count includes child 0, which has no separator, so the pairs run from 1 to n - 1. With 4
  // children and pos 2, pairs 2 and 3 become 3 and 4.
  std::memmove(at + stride, at, size_t{n - pos} * stride);
  std::memcpy(at, sep, layout_->entry_size);
  Store32(at + layout_->entry_size, page);
  set_count(n + 1);
}

void PageView::RemoveChild(uint32_t pos) const {
  uint32_t n = count();
  if (n <= 1) {  // the only child: the page is left empty for the caller to free
    set_count(0);
    return;
  }
  // Children A, B, C first become B, B, C; dropping pair 1 then leaves B, C. The old separator 1
  // goes with it, because child 0 stores no lower bound.
  if (pos == 0) {
    set_child(0, child(1));
    pos = 1;
  }
  size_t stride = layout_->entry_size + 4;
  uint8_t* at = pair(pos);
  std::memmove(at, at + stride, size_t{n - pos - 1} * stride);
  set_count(n - 1);
}

std::string CheckTreePage(const uint8_t* page, const PageLayout& layout, uint32_t expected_level, uint32_t page_count) {
  PageView v(const_cast<uint8_t*>(page), &layout);
  uint8_t want_type = expected_level == 0 ? kLeafPage : kInnerPage;
  if (v.type() != want_type) return "bad page type " + std::to_string(v.type());
  if (v.level() != expected_level) return "page at the wrong tree level";
  uint32_t n = v.count();
  if (expected_level == 0) {
    // The count is checked before any entry is touched, since a damaged one could lead the loop
    // past the page. Empty leaves are refused too.
    if (n < 1 || n > layout.leaf_capacity) return "bad entry count " + std::to_string(n);
    for (uint32_t i = 1; i < n; ++i) {
      // The comparison includes the record number, so a key may repeat with rising record numbers,
      // but an identical entry is an error.
      if (layout.Compare(v.entry(i - 1), v.entry(i)) >= 0) return "keys out of order";
    }
    return "";
  }
  if (n < 1 || n > layout.inner_capacity) return "bad child count " + std::to_string(n);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t c = v.child(i);
    if (c == 0 || c >= page_count) return "child page out of range";
  }
  // Separators start at 1, so the first pair to compare is 1 and 2.
  for (uint32_t i = 2; i < n; ++i) {
    if (layout.Compare(v.separator(i - 1), v.separator(i)) >= 0) return "separator keys out of order";
  }
  return "";
}

}  // namespace hal
