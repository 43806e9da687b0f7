/*
 * Converts between the raw bytes at the start of a table file and a DbfHeader, in both directions.
 * For a new table the layout is computed from a field list; for an existing one it is read
 * descriptor by descriptor and refused with a RuntimeFault at the first thing that does not fit.
 * Both paths leave field offsets that count from the start of a record, and a header length with
 * room for the descriptors and the end mark, which Serialize relies on when it fills its buffer.
 */
#include "runtime/storage/dbf/dbf_header.h"

#include <cstring>
#include <set>

#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/storage/dbf/change_stamp.h"

namespace hal {
namespace {

// Each byte goes through unsigned char first, because a plain char of 0x80 or more may be negative
// and would smear ones over the higher bytes. The caller makes sure that at + 3 lies inside b.
uint32_t ReadLittleEndian32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t ReadLittleEndian16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Overwrites four bytes in place and never grows the string, so b must already reach past at + 3.
void WriteLittleEndian32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void WriteLittleEndian16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

[[noreturn]] void Damaged(const std::string& label, const std::string& what) {
  throw RuntimeFault(FaultKind::kData, label + " is damaged: " + what);
}

}  // namespace

// Goes by the field types and not by the version byte, so a file marked 0x83 without a type-M
// field counts as having no memo.
bool DbfHeader::has_memo() const {
  for (const DbfField& f : fields)
    if (f.type == 'M') return true;
  return false;
}

DbfHeader DbfHeader::ForFields(const std::vector<DbfField>& fields) {
  std::string problem = CheckFieldList(fields);
  if (!problem.empty()) throw RuntimeFault(FaultKind::kBadArgument, problem);
  DbfHeader h;
  h.fields = fields;
  // Byte 0 of a record is its deletion mark, so the first field starts at 1. Widths 10 and 8 give
  // offsets 1 and 11 and a record length of 19.
  int offset = 1;
  for (DbfField& f : h.fields) {
    f.name = AsciiUpper(f.name);
    f.offset = offset;
    offset += f.width;
  }
  h.record_length = static_cast<uint16_t>(offset);
  // The extra byte is the end mark after the last descriptor: two fields give 32 + 64 + 1 = 97.
  h.header_length = static_cast<uint16_t>(kPrefixSize + kDescriptorSize * fields.size() + 1);
  h.version = h.has_memo() ? kWithMemo : kPlain;
  return h;
}

DbfHeader DbfHeader::Parse(std::string_view bytes, const std::string& label) {
  // The reads at fixed offsets below depend on this check.
  if (bytes.size() < kPrefixSize) Damaged(label, "the header is cut short");
  DbfHeader h;
  h.version = static_cast<uint8_t>(bytes[0]);
  if (h.version != kPlain && h.version != kWithMemo)
    throw RuntimeFault(FaultKind::kData, label + " is not a dBase III table");
  h.update_year = 1900 + static_cast<unsigned char>(bytes[1]);
  h.update_month = static_cast<unsigned char>(bytes[2]);
  h.update_day = static_cast<unsigned char>(bytes[3]);
  h.record_count = ReadLittleEndian32(bytes, kCountOffset);
  h.change_stamp = TableStamp::Decode(bytes)->change_stamp;
  h.header_length = ReadLittleEndian16(bytes, 8);
  h.record_length = ReadLittleEndian16(bytes, 10);
  // The smallest header accepted has one descriptor and the end mark, 65 bytes.
  if (h.header_length < kPrefixSize + kDescriptorSize + 1)
    Damaged(label, "the header length " + std::to_string(h.header_length) + " is impossible");
  if (h.header_length > bytes.size()) Damaged(label, "the header is cut short");

  std::set<std::string> names;
  size_t at = kPrefixSize;
  int offset = 1;
  // Character widths as the decimals byte would make them (width + 256 *
  // decimals), used when the record length shows they are meant.
  std::vector<int> long_widths;
  for (;;) {
    // Tested before bytes[at] is read. The end mark may come earlier than header_length says;
    // whatever follows it is ignored.
    if (at >= h.header_length) Damaged(label, "the field list has no end mark");
    if (bytes[at] == '\r') break;
    if (at + kDescriptorSize > h.header_length) Damaged(label, "the field list has no end mark");
    if (h.fields.size() >= kMaxFields) Damaged(label, "too many fields");
    std::string_view d = bytes.substr(at, kDescriptorSize);
    DbfField f;
    size_t name_len = 0;
    while (name_len < 11 && d[name_len] != '\0') ++name_len;
    f.name.assign(d.substr(0, name_len));
    std::string pos = "field " + std::to_string(h.fields.size() + 1);
    if (f.name.empty()) Damaged(label, pos + " has no name");
    if (f.name.size() > DbfField::kMaxNameLength) Damaged(label, pos + " has a name longer than 10 characters");
    for (char& c : f.name) {
      if (static_cast<unsigned char>(c) < 0x20) Damaged(label, pos + " has a name with control characters");
      c = AsciiUpper(c);
    }
    // Names are compared after upper-casing, so two that differ only in case are duplicates.
    if (!names.insert(f.name).second) Damaged(label, "the field name " + f.name + " appears twice");
    f.type = AsciiUpper(d[11]);
    f.width = static_cast<unsigned char>(d[16]);
    f.decimals = static_cast<unsigned char>(d[17]);
    const std::string what = "field " + f.name;
    long_widths.push_back(f.width);
    switch (f.type) {
      case 'C':
        // Width byte 44 with decimals byte 1 gives 44 + 256 = 300. Whether 44 or 300 holds is
        // decided after the loop, when the sum of all widths is known.
        long_widths.back() = f.width + 256 * f.decimals;
        if (long_widths.back() < 1) Damaged(label, what + " has width 0");
        f.decimals = 0;  // noise, or the high byte of the width (settled below)
        break;
      case 'F':  // a floating-point field reads exactly like a numeric one
        f.type = 'N';
        f.header_type = 'F';
        [[fallthrough]];
      case 'N':
        if (f.width < 1 || f.width > 32) Damaged(label, what + " has an impossible width");
        if (f.decimals > 0 && f.decimals >= f.width) Damaged(label, what + " has more decimals than its width");
        break;
      case 'D':
        if (f.width != 8) Damaged(label, what + " is a date of width " + std::to_string(f.width));
        f.decimals = 0;
        break;
      case 'L':
        if (f.width != 1) Damaged(label, what + " is a logical of width " + std::to_string(f.width));
        f.decimals = 0;
        break;
      case 'M':
        if (f.width != 10) Damaged(label, what + " is a memo of width " + std::to_string(f.width));
        f.decimals = 0;
        break;
      default:
        throw RuntimeFault(FaultKind::kData, label + ": field " + f.name + " has type '" +
                                                 std::string(1, static_cast<char>(d[11])) +
                                                 "', which a dBase III table does not have");
    }
    f.offset = offset;
    offset += f.width;
    h.fields.push_back(std::move(f));
    at += kDescriptorSize;
  }
  if (h.fields.empty()) Damaged(label, "it has no fields");
  int long_offset = 1;
  for (int w : long_widths) long_offset += w;
  // The long widths are taken for all fields or for none. With a single field of 44 or 300, a
  // record length of 301 selects 300, while one of 45 keeps 44.
  if (long_offset != offset && long_offset <= h.record_length) {
    offset = 1;
    for (size_t i = 0; i < h.fields.size(); ++i) {
      h.fields[i].width = long_widths[i];
      h.fields[i].offset = offset;
      offset += long_widths[i];
    }
  }
  // Catches a character field with width byte 0 and a nonzero decimals byte, which passed the
  // check in the loop but did not get its long width.
  for (const DbfField& f : h.fields)
    if (f.width < 1) Damaged(label, "field " + f.name + " has width 0");
  // A longer record is accepted. As there is at least one field of width 1 or more, record_length
  // is at least 2 from here on, so callers can divide by it.
  if (h.record_length < offset)
    Damaged(label, "the record length " + std::to_string(h.record_length) + " is shorter than its fields");
  return h;
}

std::string DbfHeader::Serialize() const {
  // Bytes not set below stay zero, so reserved bytes that a parsed file held are not carried over.
  std::string b(header_length, '\0');
  b[0] = static_cast<char>(version);
  b[1] = static_cast<char>(update_year - 1900);
  b[2] = static_cast<char>(update_month);
  b[3] = static_cast<char>(update_day);
  WriteLittleEndian32(b, kCountOffset, record_count);
  WriteLittleEndian16(b, 8, header_length);
  WriteLittleEndian16(b, 10, record_length);
  TableStamp::EncodeStamp(change_stamp, &b[TableStamp::kStampOffset]);
  b[kCodePageOffset] = static_cast<char>(kCodePage437);
  size_t at = kPrefixSize;
  for (const DbfField& f : fields) {
    // The name has 11 bytes on disk; copying at most 10 leaves a zero to end it.
    std::memcpy(&b[at], f.name.data(), std::min<size_t>(f.name.size(), 10));
    b[at + 11] = f.header_type != 0 ? f.header_type : f.type;
    // The reverse of the width rule in Parse: 300 is stored as 44 here and 1 in the next byte.
    b[at + 16] = static_cast<char>(f.width & 0xFF);
    b[at + 17] = static_cast<char>(f.type == 'C' ? f.width >> 8 : f.decimals);
    at += kDescriptorSize;
  }
  b[at] = '\r';
  return b;
}

void DbfHeader::EncodeDate(int32_t day, char out[3]) {
  int y = 1900, m = 1, d = 1;
  if (day > 0) {
    CivilDate c = FromDayNumber(day);
    // One byte holds the year, so 1900 + 255 = 2155 is the last that fits. Days outside the range,
    // like negative ones, give 1900-01-01.
    if (c.year >= 1900 && c.year <= 2155) {
      y = c.year;
      m = c.month;
      d = c.day;
    }
  }
  out[0] = static_cast<char>(y - 1900);
  out[1] = static_cast<char>(m);
  out[2] = static_cast<char>(d);
}

}  // namespace hal
