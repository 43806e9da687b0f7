#include "runtime/core/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "runtime/core/directory_sync.h"
#include "runtime/core/path_names.h"

namespace hal {
namespace {

constexpr int kOpenFlags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY;

// Creates a file of a name no other file has, "<dir>/.<base>.XXXXXX.tmp".
int CreateUnique(const std::string& target, mode_t mode, std::string* path) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  const std::string stem = DirectoryName(target) + "/." + BaseName(target) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    for (int i = 0; i < 6; ++i) name.push_back(kLetters[pick(random)]);
    name += ".tmp";
    int fd = ::open(name.c_str(), kOpenFlags, mode);
    if (fd >= 0) {
      *path = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

std::string ReplacementFile::DotNewName(const std::string& target) { return target + ".new"; }

std::unique_ptr<ReplacementFile> ReplacementFile::Create(const std::string& target, const Options& options,
                                                         FileIo& io) {
  std::string path;
  FileDescriptor fd;
  if (options.aside_name == Options::AsideName::kDotNew) {
    path = DotNewName(target);
    ::unlink(path.c_str());  // a leftover of an earlier attempt that never committed
    fd.reset(::open(path.c_str(), kOpenFlags, options.create_mode));
  } else {
    fd.reset(CreateUnique(target, options.create_mode, &path));
  }
  if (!fd.valid()) return nullptr;
  std::unique_ptr<ReplacementFile> file(new ReplacementFile(target, std::move(path), std::move(fd), options, io));
  // The old file's permission bits are taken over where the file system
  // allows it; one that cannot change them (a shared disk mounted without
  // Unix permissions) still gets the new contents, under the create mode.
  struct stat old {};
  if (options.keep_mode && ::stat(target.c_str(), &old) == 0) (void)::fchmod(file->fd(), old.st_mode & 07777);
  return file;
}

ReplacementFile::ReplacementFile(std::string target, std::string path, FileDescriptor fd, const Options& options,
                                 FileIo& io)
    : target_(std::move(target)), path_(std::move(path)), fd_(std::move(fd)), options_(options), io_(io) {}

ReplacementFile::~ReplacementFile() {
  fd_.reset();
  if (owns_aside_) RemoveAside();
}

void ReplacementFile::RemoveAside() {
  int saved = errno;
  ::unlink(path_.c_str());
  errno = saved;
  owns_aside_ = false;
}

bool ReplacementFile::Sync() { return io_.Sync(fd_.get()); }

bool ReplacementFile::Commit() {
  bool ok = (!options_.sync || Sync()) && (options_.keep_open || fd_.Close()) && io_.Rename(path_, target_);
  if (!ok) {
    if (owns_aside_) RemoveAside();
    return false;
  }
  owns_aside_ = false;  // the aside name is gone: it is the target now
  if (options_.sync) SyncDirectoryOf(target_, io_);
  return true;
}

}  // namespace hal
