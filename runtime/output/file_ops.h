// Whole-file services: FILE(), ADIR(), DISKSPACE(), ERASE, RENAME, RUN,
// MEMOREAD() and MEMOWRIT(), and the size, date and time of a file.
//
// File names are taken as users type them: surrounding blanks are ignored,
// and a name that does not exist as typed is matched without regard to case,
// directory by directory (file_names.h).
#ifndef HALDOR_RUNTIME_OUTPUT_FILE_OPS_H_
#define HALDOR_RUNTIME_OUTPUT_FILE_OPS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/lang/value.h"

namespace hal {

// One file as the directory lists it.
struct DirEntry {
  std::string name;  // without the directory part
  int64_t size = 0;  // bytes
  int32_t date = 0;  // day number of the last change, local time
  std::string time;  // "HH:MM:SS" of the last change, local time
};

// The path a typed name stands for: blanks trimmed, then the existing file
// matched without regard to case in each component; for a file that does
// not exist, the trimmed name in the directory it means. A backslash
// separates directories as the slash does.
std::string TypedFileName(std::string_view name);

// FILE(name): true when a file of that name exists (not a directory). A
// name with "*" or "?" is a skeleton: true when any file fits it.
bool FileExists(std::string_view name);

// The files fitting `skeleton` in directory order. The skeleton may begin
// with a directory ("data/*.dbf"); without one the current directory is
// listed. Directories and names beginning with "." are left out (the
// latter unless the skeleton itself begins with ".").
std::vector<DirEntry> ListFiles(std::string_view skeleton);

// ADIR(skeleton [, names, sizes, dates, times, attributes]): fills each
// array given (nullptr: not given) from its first element with the matching
// files' names (C), sizes (N), dates (D), times (C) and attributes (C, ""
// for a plain file), as far as the array is long. Returns the count of all
// matching files.
int FillDirectoryArrays(std::string_view skeleton, ArrayValue* names, ArrayValue* sizes, ArrayValue* dates,
                        ArrayValue* times, ArrayValue* attributes);

// The size, date and time of an existing file; nullopt when there is none.
std::optional<DirEntry> StatFile(std::string_view name);

// DISKSPACE(): bytes free for the program's use on the disk of the current
// directory; 0 when that cannot be told.
double DiskSpace();

// ERASE name: 0 on success, else the system error number.
int EraseFile(std::string_view name);

// RENAME from TO to: 0 on success, else the system error number. An
// existing `to` is never replaced (EEXIST), so a rename cannot destroy a
// file.
int RenameFile(std::string_view from, std::string_view to);

// RUN command: runs the program's own command text through /bin/sh and
// waits for it; returns its exit status, -1 when it could not be started.
// For program code only: no expression text can reach it.
int RunShellCommand(const std::string& command);

// MEMOREAD(name): the file's contents, at most kMaxMemoLength bytes (the
// longest memo, runtime/core/memo_limit.h); "" when it does not exist or
// cannot be read. `*cut`, when given, tells whether the file held more.
std::string MemoRead(std::string_view name, bool* cut = nullptr);

// MEMOWRIT(name, text): replaces the file's contents with `text`. The text
// goes to a temporary file beside the target, is flushed to disk, and then
// takes the target's name in one step, so a failure (a full disk, a crash)
// leaves the old file as it was. An existing file keeps its permissions.
// Returns false, *error set to the system error number when given, on
// failure.
bool MemoWrite(std::string_view name, std::string_view text, int* error = nullptr);

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_FILE_OPS_H_
