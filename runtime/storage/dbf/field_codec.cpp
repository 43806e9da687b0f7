/*
 * Converts between the fixed-width bytes of a record's field and a Value, and between a memo
 * field's bytes and its block number. Reading fields is lenient: ParseNumber() turns whatever it
 * cannot accept into 0. Writing is strict: EncodeField() makes its checks before it copies the
 * first byte, so a refusal leaves the record as it was. Numbers leave through FormatFieldNumber(),
 * which also gives other code the same text.
 */
#include "runtime/storage/dbf/field_codec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/core/date.h"
#include "runtime/lang/number_format.h"

namespace hal {
namespace {

// Blanks and NULs off both ends: some writers pad numeric and date fields
// with NUL bytes rather than blanks, so this is not TrimBlanks().
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

double ParseNumber(std::string_view bytes) {
  std::string_view t = Trim(bytes);
  // The limit of 40 equals the widest number FormatFieldNumber() writes, and it leaves room in
  // `buf` for the closing NUL.
  if (t.empty() || t.size() > 40) return 0;
  char buf[48];
  std::memcpy(buf, t.data(), t.size());
  buf[t.size()] = '\0';
  // Only plain decimal notation: strtod would also take "inf", "nan", hex.
  for (size_t i = 0; i < t.size(); ++i) {
    char c = buf[i];
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return 0;
  }
  char* end = nullptr;
  double v = std::strtod(buf, &end);
  // The whole text must be consumed: "1-2" passes the character check, but strtod stops after the
  // "1", so it reads as 0. "1e999" overflows to infinity and reads as 0 too.
  if (end != buf + t.size() || !std::isfinite(v)) return 0;
  return v;
}

}  // namespace

void DecodeField(const DbfField& field, std::string_view bytes, Value* out) {
  switch (field.type) {
    case 'N': out->SetNumber(ParseNumber(bytes), field.width, field.decimals); return;
    case 'D': out->SetDate(SortableToDate(bytes)); return;
    case 'L': {
      char c = bytes.empty() ? ' ' : bytes[0];
      out->SetLogical(c == 'T' || c == 't' || c == 'Y' || c == 'y');
      return;
    }
    // Text is handed over with its padding; trailing blanks are not trimmed here.
    default: out->SetChars(bytes); return;
  }
}

std::optional<std::string> FormatFieldNumber(double n, int width, int decimals) {
  if (!std::isfinite(n) || width < 1 || width > 40 || decimals < 0 || decimals > 30) return std::nullopt;
  if (std::fabs(n) >= 1e30) return std::nullopt;
  // The language's one rounding rule (ROUND(), STR()): halves of the
  // decimal text away from zero, so 1.005 is stored as 1.01, as it shows.
  const RoundedDigits digits = RoundToDigits(n, decimals);
  if (!digits.ok) return std::nullopt;
  std::string s = digits.negative ? "-" : "";
  s += digits.integer;
  if (decimals > 0) s += "." + digits.fraction;
  // The sign and the point count towards the width: -12.5 with 2 decimals is "-12.50", which fills
  // a width of 6 and is refused at 5.
  if (static_cast<int>(s.size()) > width) return std::nullopt;
  return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

bool EncodeField(const DbfField& field, const Value& value, char* dest) {
  const size_t width = static_cast<size_t>(field.width);
  switch (field.type) {
    case 'C': {
      if (!value.is_text()) return false;
      const std::string& t = value.text();
      size_t n = std::min(t.size(), width);
      std::memcpy(dest, t.data(), n);
      std::memset(dest + n, ' ', width - n);
      return true;
    }
    case 'N': {
      if (!value.is_number()) return false;
      std::optional<std::string> s = FormatFieldNumber(value.number(), field.width, field.decimals);
      if (!s) return false;
      // The string has exactly `width` characters, padding included, so the copy fills the field.
      std::memcpy(dest, s->data(), width);
      return true;
    }
    case 'D': {
      if (!value.is_date()) return false;
      std::string s = DateToSortable(value.day());
      if (s.size() != 8) return false;
      std::memcpy(dest, s.data(), 8);
      return true;
    }
    case 'L':
      if (!value.is_logical()) return false;
      dest[0] = value.logical() ? 'T' : 'F';
      return true;
    default: return false;
  }
}

std::optional<uint32_t> DecodeMemoPointer(std::string_view bytes) {
  std::string_view t = Trim(bytes);
  uint64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    // Testing after each digit keeps `v` within 32 bits before the next multiplication, so the
    // 64-bit sum cannot wrap however many digits follow. Blank bytes skip the loop and give 0.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<uint32_t>(v);
}

std::string EncodeMemoPointer(uint32_t block) {
  if (block == 0) return std::string(10, ' ');
  char buf[16];
  // The largest 32-bit number, 4294967295, has ten digits, so the result is 10 characters for any
  // block; 42 becomes eight blanks and "42".
  std::snprintf(buf, sizeof buf, "%10u", block);
  return buf;
}

}  // namespace hal
