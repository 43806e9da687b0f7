#include "runtime/storage/dbf/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/core/fault.h"
#include "runtime/core/path_names.h"

namespace hal {
namespace {

constexpr char kNoteTitle[] = "HALDOR-REPLACE 1\n";

std::string Join(const std::string& dir, const std::string& base) {
  return dir == "." ? base : (dir == "/" ? "/" + base : dir + "/" + base);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

[[noreturn]] void Fail(const std::string& what) {
  throw RuntimeFault(FaultKind::kOther, what + ": " + std::strerror(errno));
}

}  // namespace

std::string AsidePath(const std::string& final_path) { return final_path + ".new"; }

std::string CommitNotePath(const std::string& dbf_path) { return dbf_path + ".commit"; }

bool SyncDirectoryOf(const std::string& path, FileIo& io) {
  int fd = ::open(DirectoryName(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = io.Sync(fd);
  ::close(fd);
  return ok;
}

void CommitReplacement(const std::string& dbf_path, const std::vector<std::string>& finals, FileIo& io) {
  const std::string label = BaseName(dbf_path);
  if (finals.size() == 1) {
    if (!io.Rename(AsidePath(finals[0]), finals[0])) Fail("Cannot replace " + label);
    SyncDirectoryOf(dbf_path, io);
    return;
  }
  std::string note = kNoteTitle;
  for (const std::string& f : finals) note += BaseName(f) + "\n";
  const std::string note_path = CommitNotePath(dbf_path);
  const std::string note_aside = AsidePath(note_path);
  int fd = ::open(note_aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("Cannot replace " + label);
  bool ok = io.WriteAt(fd, note.data(), note.size(), 0) && io.Sync(fd);
  int saved = errno;
  ::close(fd);
  if (!ok || !SyncDirectoryOf(dbf_path, io)) {
    ::unlink(note_aside.c_str());
    errno = saved;
    Fail("Cannot replace " + label);
  }
  if (!io.Rename(note_aside, note_path)) {
    saved = errno;
    ::unlink(note_aside.c_str());
    errno = saved;
    Fail("Cannot replace " + label);
  }
  SyncDirectoryOf(dbf_path, io);
  // From here on the change has happened; whatever fails below, the next
  // open of the table finishes it from the note.
  for (const std::string& f : finals)
    if (!io.Rename(AsidePath(f), f)) Fail("Cannot finish replacing " + label + " (it is finished when next opened)");
  SyncDirectoryOf(dbf_path, io);
  ::unlink(note_path.c_str());
  SyncDirectoryOf(dbf_path, io);
}

bool HasInterruptedReplacement(const std::string& dbf_path) { return Exists(CommitNotePath(dbf_path)); }

void FinishInterruptedReplacement(const std::string& dbf_path, FileIo& io) {
  const std::string note_path = CommitNotePath(dbf_path);
  const std::string label = BaseName(dbf_path);
  int fd = ::open(note_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("Cannot finish replacing " + label);
  std::string note;
  char buf[1024];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0 && note.size() < 8192) note.append(buf, static_cast<size_t>(n));
  ::close(fd);
  const std::string bad = "The note " + BaseName(note_path) + " of an interrupted rewrite of " + label +
                          " cannot be read; the files were left as they are";
  if (note.compare(0, sizeof kNoteTitle - 1, kNoteTitle) != 0) throw RuntimeFault(FaultKind::kData, bad);
  std::vector<std::string> names;
  size_t at = sizeof kNoteTitle - 1;
  while (at < note.size()) {
    size_t end = note.find('\n', at);
    if (end == std::string::npos) throw RuntimeFault(FaultKind::kData, bad);
    std::string name = note.substr(at, end - at);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
      throw RuntimeFault(FaultKind::kData, bad);
    names.push_back(name);
    at = end + 1;
  }
  if (names.empty() || names.size() > 4) throw RuntimeFault(FaultKind::kData, bad);
  const std::string dir = DirectoryName(dbf_path);
  for (const std::string& name : names) {
    std::string final_path = Join(dir, name);
    if (Exists(AsidePath(final_path)) && !io.Rename(AsidePath(final_path), final_path))
      Fail("Cannot finish replacing " + label);
  }
  SyncDirectoryOf(dbf_path, io);
  ::unlink(note_path.c_str());
  SyncDirectoryOf(dbf_path, io);
}

}  // namespace hal
