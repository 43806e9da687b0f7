/*
 * Turns the visible memory variables into a byte image and back, and moves that image to and from
 * disk. Saving encodes the whole image in memory and then hands it to a replacement file;
 * restoring reads and decodes the whole file before it changes the store. Encoder and decoder
 * share the offsets below, so the two must change together. The decoder allows for damaged input:
 * it checks that a value is complete before reading it, and checks names, numbers and dates before
 * accepting an entry.
 */
#include "runtime/lang/memvar_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/full_io.h"
#include "runtime/core/posix_file_io.h"
#include "runtime/core/replacement_file.h"
#include "runtime/core/skeleton_match.h"
#include "runtime/lang/memvar_store.h"

namespace hal {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kNameBytes = 11;
constexpr size_t kTypeOffset = 11;
constexpr size_t kLengthOffset = 16;
// With the zero byte added, the longest text gives 65535, the largest number two bytes can hold.
constexpr size_t kMaxText = 0xFFFF - 1;  // the length field counts the final zero byte
// A variable file is small; a larger one is damaged and read only this far.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

// A name that fills all 11 bytes without a zero is refused here, since it exceeds 10 characters.
bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > MemvarStore::kSignificantLength) return false;
  auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!start(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return start(c) || (c >= '0' && c <= '9'); });
}

void PutDouble(std::string* out, double d) {
  unsigned char bytes[8];
  static_assert(sizeof(double) == 8);
  std::memcpy(bytes, &d, 8);  // the platform is little-endian, as the file is
  out->append(reinterpret_cast<const char*>(bytes), 8);
}

// Copies the bytes because the value may lie at any address: a text of odd length before it shifts
// all that follows.
double GetDouble(const char* p) {
  double d;
  std::memcpy(&d, p, 8);
  return d;
}

const int32_t kLastDay = DayNumber(9999, 12, 31);
const int32_t kFirstDay = DayNumber(1, 1, 1);

}  // namespace

bool NameMatches(std::string_view pattern, std::string_view name) { return GlobMatchesNoCase(name, pattern); }

std::string EncodeMemvars(const MemvarStore& memvars, std::string_view pattern) {
  std::string out;
  memvars.ForEachVisible([&](const std::string& name, const Value& v) {
    if (!NameMatches(pattern, name)) return;
    char type;
    switch (v.type()) {
      case Type::kCharacter:
      case Type::kMemo: type = 'C'; break;
      case Type::kNumber: type = 'N'; break;
      case Type::kDate: type = 'D'; break;
      case Type::kLogical: type = 'L'; break;
      default: return;  // arrays, NIL, unset: no place in the layout
    }
    char header[kHeaderSize] = {};
    // At most 10 bytes go into the zeroed header, so the name keeps its final zero byte.
    std::memcpy(header, name.data(), std::min(name.size(), kNameBytes - 1));
    header[kTypeOffset] = static_cast<char>(type | 0x80);
    if (type == 'C') {
      if (v.text().size() > kMaxText) {
        throw RuntimeFault(FaultKind::kBadArgument, "Variable " + name + " is too long to save");
      }
      // Stored low byte first: a text of 299 bytes has length 300, written as 44 and 1.
      size_t length = v.text().size() + 1;
      header[kLengthOffset] = static_cast<char>(length & 0xFF);
      header[kLengthOffset + 1] = static_cast<char>(length >> 8);
    } else if (type == 'N') {
      int decimals = std::clamp(v.decimals(), 0, 15);
      // The width has one byte, hence the limit of 255. A number without a width gets 10, or 11
      // plus its decimals: 2 decimals give 13.
      int width = v.width() > 0 ? std::min(v.width(), 255) : (decimals > 0 ? 11 + decimals : 10);
      header[kLengthOffset] = static_cast<char>(width);
      header[kLengthOffset + 1] = static_cast<char>(decimals);
    }
    out.append(header, kHeaderSize);
    switch (type) {
      case 'C':
        out.append(v.text());
        out.push_back('\0');
        break;
      case 'N': PutDouble(&out, v.number()); break;
      case 'D': PutDouble(&out, static_cast<double>(v.day())); break;
      case 'L': out.push_back(v.logical() ? '\1' : '\0'); break;
    }
  });
  return out;
}

std::vector<MemvarEntry> DecodeMemvars(std::string_view bytes) {
  std::vector<MemvarEntry> entries;
  size_t pos = 0;
  // `pos` moves only after the value's size has been checked, so it cannot pass the end and the
  // unsigned difference cannot wrap.
  while (bytes.size() - pos >= kHeaderSize) {
    const char* h = bytes.data() + pos;
    size_t name_length = 0;
    while (name_length < kNameBytes && h[name_length] != '\0') ++name_length;
    std::string_view name(h, name_length);
    const unsigned char* u = reinterpret_cast<const unsigned char*>(h);
    const char type = static_cast<char>(u[kTypeOffset] & 0x7F);
    size_t size;
    switch (type) {
      case 'C': size = u[kLengthOffset] | (static_cast<size_t>(u[kLengthOffset + 1]) << 8); break;
      case 'N':
      case 'D': size = 8; break;
      case 'L': size = 1; break;
      default: return entries;  // garbled: the next entry cannot be found
    }
    if (bytes.size() - pos - kHeaderSize < size) break;  // incomplete value
    const char* data = h + kHeaderSize;
    // Moves on before the checks below, so that each `continue` skips just this entry and the next
    // header is still found.
    pos += kHeaderSize + size;

    if (!ValidName(name)) continue;
    MemvarEntry e;
    e.name = MemvarStore::Normalize(name);
    switch (type) {
      case 'C': {
        std::string_view text(data, size);
        // Drops one zero byte at the end; zero bytes within the text stay, and a text without the
        // final zero is kept whole.
        if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
        e.value = Value::Chars(text);
        break;
      }
      case 'N': {
        double d = GetDouble(data);
        if (!std::isfinite(d)) continue;
        int width = u[kLengthOffset];
        int decimals = std::min<int>(u[kLengthOffset + 1], 15);
        e.value = Value::Number(d, width == 0 ? Value::kNoWidth : width, decimals);
        break;
      }
      case 'D': {
        double d = GetDouble(data);
        if (!std::isfinite(d) || d != std::floor(d)) continue;
        // 0 is tested apart because it stands for the blank date. The range test also ensures that
        // the cast to int32_t below fits.
        if (d != 0 && (d < kFirstDay || d > kLastDay)) continue;
        e.value = Value::Date(static_cast<int32_t>(d));
        break;
      }
      case 'L': e.value = Value::Logical(data[0] != 0); break;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

void SaveMemvars(const MemvarStore& memvars, const std::string& path, std::string_view pattern) {
  // Encoded before the file is created, so a text too long to save throws while `path` is still
  // untouched.
  const std::string image = EncodeMemvars(memvars, pattern);
  PosixFileIo io;
  std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(path, ReplacementFile::Options(), io);
  if (!file) throw RuntimeFault(FaultKind::kOpenFailed, "Cannot create " + path + ": " + std::strerror(errno));
  if (!io.WriteAt(file->fd(), image.data(), image.size(), 0) || !file->Commit())
    throw RuntimeFault(FaultKind::kOpenFailed, "Cannot write " + path + ": " + std::strerror(errno));
}

int RestoreMemvars(MemvarStore& memvars, const std::string& path, bool additive) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) throw RuntimeFault(FaultKind::kOpenFailed, "Cannot open " + path + ": " + std::strerror(errno));
  std::string bytes;
  // A read error is reported before anything is cleared: restoring part of
  // a file would pass for the whole of it.
  if (!ReadToEnd(fd.get(), &bytes, kMaxFileBytes)) {
    throw RuntimeFault(FaultKind::kOpenFailed, "Cannot read " + path + ": " + std::strerror(errno));
  }
  fd.Close();
  std::vector<MemvarEntry> entries = DecodeMemvars(bytes);
  // The old variables go even when the file yielded no entries. Clear() leaves the frames
  // standing, so inside a procedure Assign() then creates the restored names as its privates.
  if (!additive) memvars.Clear();
  // A name that occurs twice is assigned twice: the later value stands, and both entries count in
  // the result.
  for (MemvarEntry& e : entries) memvars.Assign(e.name, std::move(e.value));
  return static_cast<int>(entries.size());
}

}  // namespace hal
