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
  static constexpr size_t kMaxFields = DbfField::kMaxCount;
  // Byte offsets of the parts a running table rewrites.
  static constexpr size_t kDateOffset = 1;   // YY MM DD, YY = year - 1900
  static constexpr size_t kCountOffset = 4;  // uint32 little endian
  // Set while an append is between writing its records and its count, and
  // cleared by the write of the count (bytes 1 to kAppendFlagOffset go as
  // one write). Records past the count with the flag set are the remains of
  // an append that was cut off, never counted; without it they are records
  // a lowered count no longer covers.
  static constexpr size_t kAppendFlagOffset = 14;
  // The code page mark: 0x01 is code page 437, the one the program's text
  // is in. Written in every header we write, whatever a file held before;
  // any value is accepted when reading.
  static constexpr size_t kCodePageOffset = 29;
  static constexpr uint8_t kCodePage437 = 0x01;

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
  // unknown types, bad widths, and empty or duplicate field names. A type-F
  // field reads as N (header_type keeps the F); a character field whose
  // decimals byte holds the high byte of a width over 255 (as some writers
  // store it) gets that width when the record length has room for it.
  static DbfHeader Parse(std::string_view bytes, const std::string& label);

  // The header_length bytes of this header as they go to disk: the code
  // page mark 0x01, each field's header_type, and a character field's width
  // over 255 with its high byte in the decimals byte.
  std::string Serialize() const;

  // The three date bytes for a day number (0 leaves 1900-01-01).
  static void EncodeDate(int32_t day, char out[3]);
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_DBF_HEADER_H_
