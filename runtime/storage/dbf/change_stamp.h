// The change stamp of a table: a 64-bit counter in bytes 16-23 of the .DBF
// header, bytes that dBase III readers leave alone and other writers leave
// zero. This program's writers move it on by one with every change to the
// table's records: each append (single or in a batch), each record write
// (field changes, DELETE, RECALL), PACK, ZAP and memo compaction. In shared
// use the counter is read, moved on and written under the table's append
// byte (runtime/storage/dbf/lock_layout.h), so two users never give two
// changes the same number.
//
// The record count (bytes 4-7) and the stamp come from the first 24 bytes of
// the file, so one read of them tells whether anybody changed the table:
// when neither moved, nothing did - as far as this program's writers go. A
// program that does not keep the stamp leaves it as it was; its appends
// still move the record count, its changes in place do not show.
//
//   TableStamp seen = table.ReadStamp();   // one pread
//   ...
//   if (table.ReadStamp() != seen) ...     // somebody changed the table
#ifndef HALDOR_RUNTIME_STORAGE_DBF_CHANGE_STAMP_H_
#define HALDOR_RUNTIME_STORAGE_DBF_CHANGE_STAMP_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hal {

class FileIo;

struct TableStamp {
  // Where the two numbers sit in the header, and the bytes that hold both.
  static constexpr size_t kCountOffset = 4;   // uint32 little endian
  static constexpr size_t kStampOffset = 16;  // uint64 little endian
  static constexpr size_t kStampSize = 8;
  static constexpr size_t kPrefixBytes = kStampOffset + kStampSize;

  uint32_t record_count = 0;  // the header's record count, as written
  uint64_t change_stamp = 0;  // changes made by this program's writers

  friend bool operator==(const TableStamp&, const TableStamp&) = default;

  // The two numbers from the first kPrefixBytes (or more) of a header;
  // std::nullopt when `prefix` is shorter.
  static std::optional<TableStamp> Decode(std::string_view prefix);

  // The eight stamp bytes as they go to disk at kStampOffset.
  static void EncodeStamp(uint64_t stamp, char out[kStampSize]);

  // Reads both numbers from the open table file `fd` with one read through
  // `io`; std::nullopt when the file is shorter than kPrefixBytes or the
  // read fails.
  static std::optional<TableStamp> Read(FileIo& io, int fd);
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_CHANGE_STAMP_H_
