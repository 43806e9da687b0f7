// Memory-variable files (.MEM): SAVE TO file ALL LIKE pattern and RESTORE
// FROM file [ADDITIVE].
//
// A file is a sequence of entries, each a 32-byte header and the value:
//   bytes 0-10   the name in upper case, ended by a zero byte
//   byte 11      the type letter C, N, L or D, written with its high bit set
//                (either form is read)
//   bytes 16-17  C: the value's length including its final zero byte
//                (little-endian); N: the display width, then the decimals
//   other bytes  zero
// and the values: C the bytes and a zero byte, N an 8-byte IEEE double, L one
// byte (non-zero is true), D the day number as an 8-byte double (0 blank).
//
// These are C++ operations for the program's own use; they are never
// callable from expression texts.
#ifndef HALDOR_RUNTIME_LANG_MEMVAR_FILE_H_
#define HALDOR_RUNTIME_LANG_MEMVAR_FILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "runtime/lang/value.h"

namespace hal {

class MemvarStore;

struct MemvarEntry {
  std::string name;
  Value value;
};

// True when `name` matches `pattern`, where "*" stands for any run of
// characters and "?" for one; letters match in either case.
bool NameMatches(std::string_view pattern, std::string_view name);

// The file image of the visible variables whose names match `pattern`, in
// the order they were created. Character, memo (saved as character), number,
// date and logical variables are written; arrays, NIL and unset variables
// are skipped, since the layout has no place for them. Throws RuntimeFault
// kBadArgument when a text is too long for the 16-bit length field.
std::string EncodeMemvars(const MemvarStore& memvars, std::string_view pattern);

// The entries of a file image. Reading stops at the first incomplete entry
// and at an unknown type letter (after which nothing can be located);
// entries with an unusable name or value (not a finite number, a date out of
// range) are skipped.
std::vector<MemvarEntry> DecodeMemvars(std::string_view bytes);

// SAVE TO path ALL LIKE pattern. The file is written under a temporary name
// and renamed over `path` only when complete, so a failure never leaves a
// half-written file behind. Throws RuntimeFault kOpenFailed when it cannot
// be written.
void SaveMemvars(const MemvarStore& memvars, const std::string& path, std::string_view pattern = "*");

// RESTORE FROM path [ADDITIVE]: without `additive` every variable is
// released first. Each entry is assigned by name: to the visible variable of
// that name (a public declared beforehand keeps its scope), or to a new one
// as assignment creates it. Returns the number of variables restored.
// Throws RuntimeFault kOpenFailed when the file cannot be read.
int RestoreMemvars(MemvarStore& memvars, const std::string& path, bool additive);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_MEMVAR_FILE_H_
