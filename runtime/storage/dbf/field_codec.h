// Conversion between the bytes of a field in a record and run-time values,
// for every type but the memo text itself (which lives in the .DBT; here
// only its 10-byte block number is read and written).
#ifndef HALDOR_RUNTIME_STORAGE_DBF_FIELD_CODEC_H_
#define HALDOR_RUNTIME_STORAGE_DBF_FIELD_CODEC_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"
#include "runtime/storage/dbf/dbf_field.h"

namespace hal {

// Reads a C, N, D or L field from its `field.width` bytes. Never fails: a
// numeric field that holds no number (blank, asterisks, noise) reads as 0, a
// date that is not a real YYYYMMDD date as the blank date, a logical other
// than T/t/Y/y as .F. (blank and '?' are "not set").
void DecodeField(const DbfField& field, std::string_view bytes, Value* out);

// Writes `value` into the field's bytes at `dest` (width bytes). Text is cut
// or blank-padded to the width; numbers are rounded to the decimals and
// right-aligned; a number that does not fit the width (or is not finite) is
// refused rather than stored as asterisks, so no value is ever lost by a
// write. Returns false, leaving `dest` untouched, when the value's type does
// not match the field or it does not fit. Memo fields are refused here.
bool EncodeField(const DbfField& field, const Value& value, char* dest);

// The number right-aligned in `width` characters with `decimals` decimals,
// or nullopt when it does not fit or is not finite. It is rounded as ROUND()
// and STR() round (RoundToDigits()); a value that rounds to zero is written
// without a minus sign.
std::optional<std::string> FormatFieldNumber(double n, int width, int decimals);

// The block number in a memo field's 10 bytes: 0 for "no memo" (blanks, or
// a zero some writers leave), nullopt when the bytes are not a number.
std::optional<uint32_t> DecodeMemoPointer(std::string_view bytes);

// The 10 bytes for a block number: right-aligned digits, or blanks for 0.
std::string EncodeMemoPointer(uint32_t block);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_FIELD_CODEC_H_
