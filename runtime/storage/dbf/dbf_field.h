// One field of a dBase III table: its name, type letter, width and decimals,
// and where its bytes sit in a record. A table's structure is a vector of
// these in field order.
#ifndef HALDOR_RUNTIME_STORAGE_DBF_DBF_FIELD_H_
#define HALDOR_RUNTIME_STORAGE_DBF_DBF_FIELD_H_

#include <string>
#include <string_view>
#include <vector>

namespace hal {

struct DbfField {
  static constexpr size_t kMaxNameLength = 10;
  // The most fields a table may have, for creating and opening alike: the
  // header (32 bytes, 32 per field and an end mark) must stay well inside
  // its 16-bit length.
  static constexpr size_t kMaxCount = 1024;

  std::string name;  // upper case, 1-10 characters
  char type = 'C';   // 'C' character, 'N' numeric, 'D' date, 'L' logical, 'M' memo
  int width = 0;     // bytes in the record: D is 8, L 1, M 10
  int decimals = 0;  // N only
  int offset = 0;    // first byte within the record (0 is the deletion mark)
  // The letter the file's header gives when it is not `type` itself: 'F'
  // (floating point) reads and writes as 'N' but goes back to the header as
  // 'F'. 0 means `type`.
  char header_type = 0;
};

// Names a new table may use: a letter, then letters, digits or underscores,
// at most 10 in all (any case).
bool IsValidFieldName(std::string_view name);

// Checks a field list for a new table: at least one field, valid unique names
// (without regard to case), known types, and widths a dBase III table can
// hold (C 1-254, N 1-19 with decimals 0-15 that leave room for the digits
// before the point, D 8, L 1, M 10), at most kMaxCount fields, and a record
// of at most 65535 bytes.
// Returns "" when the list is sound, else a message naming the first problem.
std::string CheckFieldList(const std::vector<DbfField>& fields);

// The field with this width and decimals after applying the fixed widths of
// D (8), L (1) and M (10), zero decimals for all but N, and an upper-case name.
DbfField NormalizedField(std::string_view name, char type, int width, int decimals);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_DBF_FIELD_H_
