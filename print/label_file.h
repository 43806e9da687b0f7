// Label files (.lbl): the 1034-byte layout other tools of the same family
// read and write, little-endian words:
//
//   offset    0      1  signature, byte 2
//   offset    1     60  remarks, written as blanks, never read
//   offset   61      2  label height (only the low byte is used)
//   offset   63      2  label width
//   offset   65      2  left margin
//   offset   67      2  lines between labels
//   offset   69      2  spaces between labels
//   offset   71      2  labels across
//   offset   73    960  16 content lines of 60 characters; line k (1-16)
//                       at 13 + 60 k
//   offset 1033      1  signature, byte 2
//
// Nothing is read or written outside the layout. A file shorter than 1034
// bytes or without both signature bytes is not a label file and is not
// touched.
#ifndef HALDOR_PRINT_LABEL_FILE_H_
#define HALDOR_PRINT_LABEL_FILE_H_

#include <string>
#include <string_view>

#include "print/label_definition.h"

namespace hal {

inline constexpr size_t kLabelFileSize = 1034;

enum class LabelFileResult {
  kOk,
  kExists,        // CreateLabelFile: a file of that name is there already
  kMissing,       // no such file
  kNotLabelFile,  // too short, or a signature byte is wrong
  kFailed,        // the system refused (error set)
};

// The 1034-byte image of a new file holding `def`: the high bytes of the
// six words 0, the remarks blank, every line padded or cut to 60.
std::string LabelFileImage(const LabelDefinition& def);

// SFLB_MAKEL: creates `path` holding `def` when no file of that name exists
// (kExists otherwise, the file untouched). The file is written whole before
// it takes the name, so a failure leaves no partial file.
LabelFileResult CreateLabelFile(const std::string& path, const LabelDefinition& def, int* error);

// SFLB_READL: reads the six dimensions and lines 1 to the height from a
// label file, opened for reading only. A height above 16 is taken as 16,
// a width above 60 as 60; lines past the height are blank. `def` is changed
// only on kOk.
LabelFileResult ReadLabelFile(const std::string& path, LabelDefinition* def, int* error);

// SFLB_WRITE: saves `def` into an existing label file in place: the six
// low bytes and lines 1 to the height; the signatures, remarks, high bytes
// and the lines past the height stay as they are on disk. The data reach
// the disk before kOk is returned.
LabelFileResult SaveLabelFile(const std::string& path, const LabelDefinition& def, int* error);

// The user's message for a result that is not kOk, naming `name`.
std::string LabelFileMessage(LabelFileResult result, std::string_view name, int error);

}  // namespace hal

#endif  // HALDOR_PRINT_LABEL_FILE_H_
