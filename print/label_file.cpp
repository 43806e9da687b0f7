/*
 * Builds, reads and updates the label image, taking positions from the constants and LineOffset
 * below. A new file is composed in memory by LabelFileImage and published by CreateLabelFile
 * through a temporary name. An existing file goes through OpenImage and ReadImage, which check
 * length and signatures before its contents are used or changed. Reading turns that image into a
 * definition; saving keeps the checked descriptor and overwrites parts of the file in place.
 * System errors travel as errno through Fail to the caller, and LabelFileMessage words the result.
 */
#include "print/label_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "runtime/core/directory_sync.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/fixed_width.h"
#include "runtime/core/full_io.h"
#include "runtime/core/path_names.h"
#include "runtime/core/posix_file_io.h"

namespace hal {

namespace {

constexpr char kSignature = 2;
constexpr size_t kRemarksOffset = 1;
constexpr size_t kRemarksSize = 60;
constexpr size_t kDimensionsOffset = 61;  // six words
constexpr size_t kLastSignature = kLabelFileSize - 1;

size_t LineOffset(int k) { return 13 + 60 * static_cast<size_t>(k); }  // k = 1 .. 16

// Out-of-range values stick at the nearest limit instead of wrapping: 300 is stored as 255, not
// 44, and -1 as 0.
uint8_t LowByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// The array order is the order of the words on disk, shared by creating, reading and saving, so it
// must not change. The pointer leads into `def`, which is why callers holding a const definition
// copy it first.
int* Dimension(LabelDefinition& def, int i) {
  int* const fields[] = {&def.height, &def.width, &def.margin, &def.lines_between, &def.spaces_between, &def.across};
  return fields[i];
}

// Takes errno as it stands, so nothing that may change errno can come between the failing call and
// this one.
LabelFileResult Fail(int* error) {
  if (error != nullptr) *error = errno;
  return LabelFileResult::kFailed;
}

// Reads the whole layout of an open file; kNotLabelFile when it is short
// or its signatures are wrong.
LabelFileResult ReadImage(int fd, std::string* image, int* error) {
  image->assign(kLabelFileSize, '\0');
  size_t got = 0;
  if (!ReadFullyAt(fd, image->data(), kLabelFileSize, 0, &got)) return Fail(error);
  // The length is tested first. A longer file passes, since just the first 1034 bytes are looked
  // at.
  if (got < kLabelFileSize || (*image)[0] != kSignature || (*image)[kLastSignature] != kSignature) {
    return LabelFileResult::kNotLabelFile;
  }
  return LabelFileResult::kOk;
}

// Opens `path` with `flags` into `fd` and reads its whole layout into
// `image`: kMissing when there is no such file, kFailed (errno in *error)
// when it cannot be opened or read, kNotLabelFile as ReadImage tells.
LabelFileResult OpenImage(const std::string& path, int flags, FileDescriptor* fd, std::string* image, int* error) {
  const int opened = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (opened < 0) return errno == ENOENT ? LabelFileResult::kMissing : Fail(error);
  *fd = FileDescriptor(opened);
  // The descriptor stays with the caller, so SaveLabelFile writes to the very file checked here
  // even if the path is renamed meanwhile.
  return ReadImage(fd->get(), image, error);
}

}  // namespace

std::string LabelFileImage(const LabelDefinition& def) {
  std::string image(kLabelFileSize, ' ');
  image[0] = kSignature;
  LabelDefinition copy = def;
  for (int i = 0; i < 6; ++i) {
    image[kDimensionsOffset + 2 * i] = static_cast<char>(LowByte(*Dimension(copy, i)));
    image[kDimensionsOffset + 2 * i + 1] = '\0';
  }
  for (int k = 1; k <= kLabelMaxLines; ++k)
    image.replace(LineOffset(k), kLabelLineWidth, FitToWidth(def.lines[k - 1], kLabelLineWidth));
  image[kLastSignature] = kSignature;
  static_assert(kRemarksOffset + kRemarksSize == kDimensionsOffset);
  return image;
}

LabelFileResult CreateLabelFile(const std::string& path, const LabelDefinition& def, int* error) {
  // An early answer only; a file made after this test is caught by link, whose EEXIST gives the
  // same result.
  if (::access(path.c_str(), F_OK) == 0) return LabelFileResult::kExists;
  // Written aside and linked under the name: the name appears only with the
  // whole file behind it, and never replaces a file made meanwhile.
  std::string aside = DirectoryName(path) + "/.label.XXXXXX";
  // mkostemp fills in the X's, so `aside` then holds the real temporary name. It lies in the
  // target's directory because a hard link cannot cross file systems.
  FileDescriptor fd(::mkostemp(aside.data(), O_CLOEXEC));
  if (!fd.valid()) return Fail(error);
  const std::string image = LabelFileImage(def);
  // The data are synced before the name is linked. mkostemp makes the file private to its owner,
  // so the mode is widened here.
  bool ok = WriteFully(fd.get(), image.data(), image.size()) && ::fsync(fd.get()) == 0 && ::fchmod(fd.get(), 0644) == 0;
  if (ok && ::link(aside.c_str(), path.c_str()) != 0) ok = false;
  // unlink may change errno, so the cause of a failure is kept first.
  const int saved = errno;
  ::unlink(aside.c_str());
  if (!ok) {
    errno = saved;
    if (errno == EEXIST) return LabelFileResult::kExists;
    return Fail(error);
  }
  PosixFileIo io;
  SyncDirectoryOf(path, io);
  return LabelFileResult::kOk;
}

LabelFileResult ReadLabelFile(const std::string& path, LabelDefinition* def, int* error) {
  FileDescriptor fd;
  std::string image;
  const LabelFileResult read = OpenImage(path, O_RDONLY, &fd, &image, error);
  if (read != LabelFileResult::kOk) return read;
  LabelDefinition loaded;
  // Going through uint8_t keeps bytes above 127 positive where char is signed: 200 would otherwise
  // load as -56.
  for (int i = 0; i < 6; ++i) *Dimension(loaded, i) = static_cast<uint8_t>(image[kDimensionsOffset + 2 * i]);
  // This also bounds the loop below, keeping it inside the image and the lines array.
  loaded.height = std::min(loaded.height, kLabelMaxLines);
  loaded.width = std::min(loaded.width, kLabelLineWidth);
  for (int k = 1; k <= loaded.height; ++k) {
    std::string line = image.substr(LineOffset(k), kLabelLineWidth);
    // Zero bytes (a file padded by another tool) read as blanks.
    std::replace(line.begin(), line.end(), '\0', ' ');
    loaded.lines[k - 1] = line;
  }
  *def = loaded;
  return LabelFileResult::kOk;
}

LabelFileResult SaveLabelFile(const std::string& path, const LabelDefinition& def, int* error) {
  FileDescriptor fd;
  std::string image;
  const LabelFileResult read = OpenImage(path, O_RDWR, &fd, &image, error);
  if (read != LabelFileResult::kOk) return read;
  LabelDefinition copy = def;
  for (int i = 0; i < 6; ++i) {
    const char low = static_cast<char>(LowByte(*Dimension(copy, i)));
    if (!WriteFullyAt(fd.get(), &low, 1, kDimensionsOffset + 2 * i)) return Fail(error);
  }
  const int height = std::clamp(def.height, 0, kLabelMaxLines);
  for (int k = 1; k <= height; ++k) {
    const std::string line = FitToWidth(def.lines[k - 1], kLabelLineWidth);
    if (!WriteFullyAt(fd.get(), line.data(), line.size(), LineOffset(k))) return Fail(error);
  }
  // Close is checked too, because some file systems report a failed write only then.
  if (::fsync(fd.get()) != 0 || !fd.Close()) return Fail(error);
  return LabelFileResult::kOk;
}

std::string LabelFileMessage(LabelFileResult result, std::string_view name, int error) {
  const std::string file(name);
  switch (result) {
    case LabelFileResult::kOk: return "";
    case LabelFileResult::kExists: return file + " exists already";
    case LabelFileResult::kMissing: return file + ": the label file is gone; nothing was saved";
    case LabelFileResult::kNotLabelFile: return file + ": Not a label file";
    case LabelFileResult::kFailed: return file + ": " + std::strerror(error);
  }
  return "";
}

}  // namespace hal
