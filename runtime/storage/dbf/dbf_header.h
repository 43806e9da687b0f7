// The header of a dBase III table file: version byte, date of last update,
// record count, header and record lengths, the 32-byte field descriptors and
// the 0x0D terminator. Parsing checks everything a damaged or foreign file
// could get wrong, so the rest of the table layer can trust the numbers.
#ifndef HALDOR_RUNTIME_STORAGE_DBF_DBF_HEADER_H_
#define HALDOR_RUNTIME_STORAGE_DBF_DBF_HEADER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/storage/dbf/dbf_field.h"

namespace hal {

struct DbfHeader {
  static constexpr uint8_t kPlain = 0x03;     // dBase III without memo
  static constexpr uint8_t kWithMemo = 0x83;  // dBase III with a .DBT
  static constexpr size_t kPrefixSize = 32;
  static constexpr size_t kDescriptorSize = 32;
  static constexpr size_t kMaxFields = 1024;
  // Byte offsets of the parts a running table rewrites.
  static constexpr size_t kDateOffset = 1;   // YY MM DD, YY = year - 1900
  static constexpr size_t kCountOffset = 4;  // uint32 little endian

  uint8_t version = kPlain;
  int update_year = 1900;
  int update_month = 1;
  int update_day = 1;
  uint32_t record_count = 0;
  uint64_t change_stamp = 0;  // see runtime/storage/dbf/change_stamp.h
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  std::vector<DbfField> fields;

  bool has_memo() const;

  // The header of a new, empty table with these fields (checked with
  // CheckFieldList; throws RuntimeFault(kBadArgument) with its message):
  // offsets, lengths and the version byte follow from the fields.
  static DbfHeader ForFields(const std::vector<DbfField>& fields);

  // Reads the header from the first bytes of a file. `bytes` holds at most
  // the whole file; `label` names the file in messages ("NAME.DBF"). Throws
  // RuntimeFault(kData) for a header that is cut short, a version other than
  // 0x03/0x83 ("NAME.DBF is not a dBase III table"), impossible lengths,
  // unknown types, bad widths, and empty or duplicate field names.
  static DbfHeader Parse(std::string_view bytes, const std::string& label);

  // The header_length bytes of this header as they go to disk.
  std::string Serialize() const;

  // The three date bytes for a day number (0 leaves 1900-01-01).
  static void EncodeDate(int32_t day, char out[3]);
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_DBF_HEADER_H_
