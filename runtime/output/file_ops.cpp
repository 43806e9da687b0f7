/*
 * Turns names as typed into paths on disk and carries out whole-file work on them: listing,
 * querying, erasing, renaming, reading and replacing. A typed name is first resolved without
 * regard to case, and only the resulting path goes to the system calls. Listings and single-file
 * queries build their entries through the same helper, so both report size, date and time alike.
 * Nothing is remembered between calls, and relative names follow the current directory of the
 * moment. Failures come back as error numbers, false, -1 or empty results.
 */
#include "runtime/output/file_ops.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/file_names.h"
#include "runtime/core/full_io.h"
#include "runtime/core/memo_limit.h"
#include "runtime/core/path_names.h"
#include "runtime/core/posix_file_io.h"
#include "runtime/core/replacement_file.h"
#include "runtime/core/same_file.h"
#include "runtime/core/skeleton_match.h"

namespace hal {

namespace {

// Splits "dir/base" into its directory ("." when none) and last component.
void SplitPath(const std::string& path, std::string* dir, std::string* base) {
  *dir = DirectoryName(path);
  *base = BaseName(path);
}

// Fields that cannot be worked out keep their defaults: date stays 0 for a day IsValidDate
// rejects, and time stays "" as well when the local time conversion fails.
DirEntry EntryOf(std::string name, const struct stat& st) {
  DirEntry e;
  e.name = std::move(name);
  e.size = static_cast<int64_t>(st.st_size);
  tm local{};
  time_t t = st.st_mtime;
  if (::localtime_r(&t, &local) != nullptr) {
    // tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 1 is February 2024.
    int year = local.tm_year + 1900;
    if (IsValidDate(year, local.tm_mon + 1, local.tm_mday)) e.date = DayNumber(year, local.tm_mon + 1, local.tm_mday);
    char buf[16];
    ::snprintf(buf, sizeof buf, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    e.time = buf;
  }
  return e;
}

// Renames without replacing an existing target.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two errors mean the kernel or file system lacks the no-replace flag, so the fallback is
  // tried. Another error, such as EEXIST, is the real answer and must not reach the fallback.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // Without the no-replace rename: a hard link fails when the target
  // exists; file systems without hard links get a checked rename.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // The link may have failed for a reason unrelated to the target, so its existence is tested
  // here: plain rename() would silently replace it.
  if (::access(to.c_str(), F_OK) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The existing path that `path` names with every component matched without
// regard to case where the exact one is missing; "" when there is none.
std::string FindPathAnyCase(const std::string& path) {
  // Works from the whole path back towards the front. For "Data/Sub/x.dbf" with no direct match,
  // "Data/Sub" is resolved first, by way of "Data" if needed, and "/x.dbf" is then looked up in
  // the directory found.
  std::string found = FindFileAnyCase(path);
  if (!found.empty()) return found;
  size_t slash = path.find_last_of('/');
  // Ends the recursion: no directory part is left whose spelling could differ.
  if (slash == std::string::npos || slash == 0) return "";
  std::string dir = FindPathAnyCase(path.substr(0, slash));
  if (dir.empty()) return "";
  return FindFileAnyCase(dir + path.substr(slash));
}

}  // namespace

std::string TypedFileName(std::string_view name) {
  name = TrimBlanks(name);
  if (name.empty()) return "";
  const std::string path = NativePath(name);
  std::string found = FindPathAnyCase(path);
  if (!found.empty()) return found;
  // A new file: still placed in the directory the name means.
  size_t slash = path.find_last_of('/');
  // With "DATA/new.txt" and an existing directory "data", the result is "data/new.txt", so
  // creating the file does not need a second directory.
  if (slash != std::string::npos && slash > 0) {
    std::string dir = FindPathAnyCase(path.substr(0, slash));
    if (!dir.empty()) return dir + path.substr(slash);
  }
  return path;
}

bool FileExists(std::string_view name) {
  name = TrimBlanks(name);
  if (name.empty()) return false;
  if (HasWildcards(name)) return !ListFiles(name).empty();
  std::string found = FindPathAnyCase(NativePath(name));
  struct stat st {};
  // stat() follows symbolic links, so a link whose target is gone counts as no file.
  return !found.empty() && ::stat(found.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::vector<DirEntry> ListFiles(std::string_view skeleton) {
  std::vector<DirEntry> out;
  const std::string text = NativePath(TrimBlanks(skeleton));
  if (text.empty()) return out;
  std::string dir, pattern;
  SplitPath(text, &dir, &pattern);
  if (pattern.empty()) return out;
  // Only a directory that was typed is resolved; the "." standing for none is used as it is.
  if (text.find('/') != std::string::npos) dir = TypedFileName(dir);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return out;
  bool want_hidden = pattern.front() == '.';
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.empty() || (name.front() == '.' && !want_hidden) || name == "." || name == "..") continue;
    if (!MatchesSkeleton(name, pattern)) continue;
    struct stat st {};
    // An entry removed since readdir() returned it fails here and is skipped, as is a link leading
    // to a directory.
    if (::stat((dir + "/" + name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    out.push_back(EntryOf(std::move(name), st));
  }
  ::closedir(d);
  return out;
}

int FillDirectoryArrays(std::string_view skeleton, ArrayValue* names, ArrayValue* sizes, ArrayValue* dates,
                        ArrayValue* times, ArrayValue* attributes) {
  std::vector<DirEntry> files = ListFiles(skeleton);
  // Index i means the same file in all the arrays. With 5 matches and a names array of 3, three
  // elements are set and 5 is returned; elements beyond the matches keep their old values.
  for (size_t i = 0; i < files.size(); ++i) {
    const DirEntry& f = files[i];
    if (names != nullptr && i < names->size()) names->elements()[i] = Value::Chars(f.name);
    if (sizes != nullptr && i < sizes->size()) sizes->elements()[i] = Value::Number(static_cast<double>(f.size));
    if (dates != nullptr && i < dates->size()) dates->elements()[i] = Value::Date(f.date);
    if (times != nullptr && i < times->size()) times->elements()[i] = Value::Chars(f.time);
    if (attributes != nullptr && i < attributes->size()) attributes->elements()[i] = Value::Chars("");
  }
  return static_cast<int>(files.size());
}

std::optional<DirEntry> StatFile(std::string_view name) {
  std::string path = TypedFileName(name);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  std::string dir, base;
  SplitPath(path, &dir, &base);
  return EntryOf(base, st);
}

double DiskSpace() {
  struct statvfs vfs {};
  if (::statvfs(".", &vfs) != 0) return 0;
  // f_bavail leaves out blocks reserved for the superuser, and f_frsize is the unit it is counted
  // in. Multiplying as doubles avoids integer overflow on large disks.
  return static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
}

int EraseFile(std::string_view name) {
  std::string path = TypedFileName(name);
  if (path.empty()) return ENOENT;
  struct stat st {};
  // lstat() looks at the link itself, so a symbolic link to a directory can be erased while a real
  // directory is refused.
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int RenameFile(std::string_view from, std::string_view to) {
  std::string source = TypedFileName(from);
  // The target is also matched without regard to case, so renaming a.txt to B.TXT while b.txt
  // exists fails with EEXIST.
  std::string target = TypedFileName(to);
  if (source.empty() || target.empty()) return ENOENT;
  if (::access(source.c_str(), F_OK) != 0) return errno;
  // A change of case only: the target "exists" as the source itself.
  if (SameFile(source, target)) {
    std::string typed(TrimBlanks(to));
    if (typed == source) return 0;
    return ::rename(source.c_str(), typed.c_str()) == 0 ? 0 : errno;
  }
  return RenameNoReplace(source, target);
}

int RunShellCommand(const std::string& command) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  // A signal arriving during the wait is no failure; giving up on EINTR would leave the child
  // unreaped.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A command ended by a signal has no exit status and gives -1 too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string MemoRead(std::string_view name, bool* cut) {
  // Set before the early returns, so the caller can read it even when the file is not found.
  if (cut != nullptr) *cut = false;
  std::string path = TypedFileName(name);
  if (path.empty()) return "";
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return "";
  struct stat st {};
  std::string text;
  // One byte more than a memo holds tells whether the file is longer.
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) ReadToEnd(fd.get(), &text, kMaxMemoLength + 1);
  // A file of exactly kMaxMemoLength bytes is returned whole with *cut false; one more byte sets
  // it.
  if (text.size() > kMaxMemoLength) {
    text.resize(kMaxMemoLength);
    if (cut != nullptr) *cut = true;
  }
  return text;
}

bool MemoWrite(std::string_view name, std::string_view text, int* error) {
  int err_storage = 0;
  int& err = error != nullptr ? *error : err_storage;
  err = 0;
  std::string path = TypedFileName(name);
  if (path.empty()) {
    err = ENOENT;
    return false;
  }
  // Through a symbolic link the file it points to is replaced, not the link.
  struct stat lst {};
  if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real != nullptr) {
      path = real;
      ::free(real);
    }
  }
  struct stat old {};
  bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    err = EISDIR;
    return false;
  }
  PosixFileIo io;
  ReplacementFile::Options options;
  options.keep_mode = true;
  std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(path, options, io);
  if (!file || !io.WriteAt(file->fd(), text.data(), text.size(), 0) || !file->Commit()) {
    // errno is saved before `file` is destroyed on return, since cleanup could overwrite it.
    err = errno;
    return false;
  }
  return true;
}

}  // namespace hal
