// A new version of a file, written aside and then put in place of the old
// one as a single step: the one way every file here is replaced whole.
//
// The new contents go to an aside file in the target's directory (so the
// rename stays within one file system). Commit() makes them durable, renames
// the aside file over the target - atomic: a crash leaves either the old
// file or the new one under the name, never a mixture - and syncs the
// directory so the new name itself survives a crash. Until Commit() succeeds
// the target is untouched; when anything fails, the aside file is removed.
#ifndef HALDOR_RUNTIME_CORE_REPLACEMENT_FILE_H_
#define HALDOR_RUNTIME_CORE_REPLACEMENT_FILE_H_

#include <sys/types.h>

#include <memory>
#include <string>

#include "runtime/core/file_descriptor.h"
#include "runtime/core/file_io.h"

namespace hal {

class ReplacementFile {
 public:
  struct Options {
    enum class AsideName {
      kDotNew,  // "<target>.new"; a leftover of that name is removed first
      kUnique,  // ".<name>.XXXXXX.tmp", a name of its own beside the target
    };
    AsideName aside_name = AsideName::kUnique;
    // Permission bits of a new file (less the umask).
    mode_t create_mode = 0666;
    // Give the new file the permission bits of the file it replaces, when
    // there is one and the file system lets them be set.
    bool keep_mode = false;
    // Sync the file before the rename and the directory after it; off only
    // for tests and benchmarks.
    bool sync = true;
    // Leave the descriptor open after Commit(), for TakeDescriptor().
    bool keep_open = false;
  };

  // Creates the aside file for `target`, open for reading and writing, with
  // every write and sync of Commit() made through `io` (which must outlive
  // this object). Returns nullptr with errno set when it cannot be created.
  static std::unique_ptr<ReplacementFile> Create(const std::string& target, const Options& options, FileIo& io);

  // The name an AsideName::kDotNew aside file of `target` has.
  static std::string DotNewName(const std::string& target);

  // Removes the aside file unless Commit() succeeded or Keep() was called.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // The open aside file, for the caller to write the new contents to;
  // -1 once closed by Commit() or taken.
  int fd() const { return fd_.get(); }
  // The aside file's name and the name it replaces.
  const std::string& path() const { return path_; }
  const std::string& target() const { return target_; }

  // fsync of the aside file through the FileIo. False with errno set.
  bool Sync();

  // Syncs the aside file (with Options::sync), closes it (unless
  // Options::keep_open), renames it over the target and syncs the directory
  // (with Options::sync). Returns false with errno set when a step up to
  // the rename fails: the aside file is removed then and the target left as
  // it was. Once the rename is done the new file stands, and a failed
  // directory sync is not reported: after a crash the name holds either
  // file, each of them whole.
  bool Commit();

  // Leaves the aside file on disk whatever happens from now on: something
  // else (the two-file commit note of a table) answers for it.
  void Keep() { owns_aside_ = false; }

  // Hands the descriptor over to the caller; this object holds none after.
  FileDescriptor TakeDescriptor() { return std::move(fd_); }

 private:
  ReplacementFile(std::string target, std::string path, FileDescriptor fd, const Options& options, FileIo& io);

  // Removes the aside file, keeping errno as it was.
  void RemoveAside();

  std::string target_;
  std::string path_;
  FileDescriptor fd_;
  Options options_;
  FileIo& io_;
  bool owns_aside_ = true;  // the aside file is ours to remove
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_REPLACEMENT_FILE_H_
