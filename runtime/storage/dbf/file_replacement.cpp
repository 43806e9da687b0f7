/*
 * Puts a table's new files in place of the old ones and completes a swap that stopped halfway.
 * CommitReplacement() orders its syncs and renames so that, with several files, the note's arrival
 * under its final name decides the outcome. FinishInterruptedReplacement() reads that note back
 * and repeats the renames still to be done. Both sides depend on the same note format and on
 * AsidePath() giving the name a new file waits under.
 */
#include "runtime/storage/dbf/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/core/directory_sync.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/full_io.h"
#include "runtime/core/path_names.h"

namespace hal {
namespace {

constexpr char kNoteTitle[] = "HALDOR-REPLACE 1\n";
// A note names at most a few files; one longer than this is not ours.
constexpr size_t kMaxNoteBytes = 9 * 1024;

// Leaves out "./" for the current directory and avoids a double slash for the root.
std::string Join(const std::string& dir, const std::string& base) {
  return dir == "." ? base : (dir == "/" ? "/" + base : dir + "/" + base);
}

// lstat() does not follow links, so a symbolic link counts as existing even when its target is
// gone.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Reads errno, so it must be called before another call can overwrite the failing one's value.
[[noreturn]] void Fail(const std::string& what) {
  throw RuntimeFault(FaultKind::kOther, what + ": " + std::strerror(errno));
}

}  // namespace

std::string AsidePath(const std::string& final_path) { return ReplacementFile::DotNewName(final_path); }

std::string CommitNotePath(const std::string& dbf_path) { return dbf_path + ".commit"; }

ReplacementFile::Options TableAsideOptions() {
  ReplacementFile::Options o;
  o.aside_name = ReplacementFile::Options::AsideName::kDotNew;
  o.create_mode = 0644;
  o.keep_open = true;
  return o;
}

void CommitReplacement(const std::string& dbf_path, const std::vector<ReplacementFile*>& files, FileIo& io) {
  const std::string label = BaseName(dbf_path);
  if (files.size() == 1) {
    if (!files[0]->Commit()) Fail("Cannot replace " + label);
    return;
  }
  // The contents must be durable before the note is: a note that outlived a crash would otherwise
  // put incomplete files over good ones.
  for (ReplacementFile* f : files)
    if (!f->Sync()) Fail("Cannot replace " + label);
  // The note is the title line, then one base name per line. Directories are left out because the
  // reader looks for the files beside the table.
  std::string note = kNoteTitle;
  for (ReplacementFile* f : files) note += BaseName(f->target()) + "\n";
  const std::string note_path = CommitNotePath(dbf_path);
  ReplacementFile::Options note_options;
  note_options.aside_name = ReplacementFile::Options::AsideName::kDotNew;
  note_options.create_mode = 0644;
  std::unique_ptr<ReplacementFile> note_file = ReplacementFile::Create(note_path, note_options, io);
  if (!note_file) Fail("Cannot replace " + label);
  // The names of the new files must be on disk before a note that sends the
  // next open looking for them.
  if (!io.WriteAt(note_file->fd(), note.data(), note.size(), 0) || !SyncDirectoryOf(dbf_path, io) ||
      !note_file->Commit())
    Fail("Cannot replace " + label);
  // From here on the change has happened; whatever fails below, the next
  // open of the table finishes it from the note.
  for (ReplacementFile* f : files) f->Keep();
  for (ReplacementFile* f : files)
    if (!io.Rename(f->path(), f->target()))
      Fail("Cannot finish replacing " + label + " (it is finished when next opened)");
  // The renames must be on disk before the note goes. If the removal alone survived a crash, a
  // half-done swap would have nothing left to finish it.
  SyncDirectoryOf(dbf_path, io);
  ::unlink(note_path.c_str());
  // Makes the removal durable as well; a note that came back would have a later open rename
  // whatever ".new" files it found by then.
  SyncDirectoryOf(dbf_path, io);
}

bool HasInterruptedReplacement(const std::string& dbf_path) { return Exists(CommitNotePath(dbf_path)); }

void FinishInterruptedReplacement(const std::string& dbf_path, FileIo& io) {
  const std::string note_path = CommitNotePath(dbf_path);
  const std::string label = BaseName(dbf_path);
  FileDescriptor fd(::open(note_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) Fail("Cannot finish replacing " + label);
  std::string note;
  ReadToEnd(fd.get(), &note, kMaxNoteBytes);
  fd.Close();
  const std::string bad = "The note " + BaseName(note_path) + " of an interrupted rewrite of " + label +
                          " cannot be read; the files were left as they are";
  // The title is compared without its closing NUL; a note shorter than the title fails here too.
  if (note.compare(0, sizeof kNoteTitle - 1, kNoteTitle) != 0) throw RuntimeFault(FaultKind::kData, bad);
  std::vector<std::string> names;
  size_t at = sizeof kNoteTitle - 1;
  // The whole list is checked before the first rename, so a bad last line cannot leave the swap
  // partly done. Each name needs its newline, which also catches a note cut off in the middle of a
  // name.
  while (at < note.size()) {
    size_t end = note.find('\n', at);
    if (end == std::string::npos) throw RuntimeFault(FaultKind::kData, bad);
    std::string name = note.substr(at, end - at);
    // Only a plain base name is accepted, which keeps the renames inside the table's directory.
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
    // A missing aside file means its rename was already done, so it is skipped. That lets this
    // function run again after being interrupted itself.
    if (Exists(AsidePath(final_path)) && !io.Rename(AsidePath(final_path), final_path))
      Fail("Cannot finish replacing " + label);
  }
  // As in CommitReplacement(), the renames are made durable before the note is removed.
  SyncDirectoryOf(dbf_path, io);
  ::unlink(note_path.c_str());
  SyncDirectoryOf(dbf_path, io);
}

}  // namespace hal
