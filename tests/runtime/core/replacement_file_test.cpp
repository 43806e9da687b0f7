/*
 * Checks that new contents are written to an aside file and reach the target's name only through
 * Commit(). Each test creates the replacement through a FailingFileIo, which counts the calls a
 * commit makes and can fail a chosen one, then commits, abandons or keeps the file. The results
 * are read back from the directory itself: names, bytes and modes. Destroying the object is part
 * of what is tested, because that is when an uncommitted aside file goes away.
 */
#include "runtime/core/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "runtime/core/full_io.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::FailingFileIo;
using testing::ListDirectory;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

using AsideName = ReplacementFile::Options::AsideName;

// Writes at offset 0 on each call, so a second call would overwrite the start of the file instead
// of appending to it.
bool WriteText(ReplacementFile& file, const std::string& text) {
  return WriteFullyAt(file.fd(), text.data(), text.size(), 0);
}

// The mask drops the file type and keeps the permission, set-id and sticky bits: a regular file's
// 0100640 becomes 0640. If stat fails, the zeroed struct makes the result 0 besides the recorded
// failure.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(ReplacementFileTest, CommitPutsTheNewFileInPlace) {
  struct Case {
    const char* what;
    AsideName aside_name;
    bool old_file;
  };
  for (const Case& c : {Case{"unique name, replacing", AsideName::kUnique, true},
                        Case{"unique name, new file", AsideName::kUnique, false},
                        Case{".new name, replacing", AsideName::kDotNew, true},
                        Case{".new name, new file", AsideName::kDotNew, false}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string target = dir.File("DATA.MEM");
    if (c.old_file) WriteFileBytes(target, "old");
    FailingFileIo io;
    ReplacementFile::Options options;
    options.aside_name = c.aside_name;
    auto file = ReplacementFile::Create(target, options, io);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->target(), target);
    if (c.aside_name == AsideName::kDotNew) {
      EXPECT_EQ(file->path(), target + ".new");
    }
    ASSERT_TRUE(WriteText(*file, "the new contents"));
    // A target that does not exist yet reads back as an empty string here.
    EXPECT_EQ(ReadFileBytes(target), c.old_file ? "old" : "");  // nothing changes before the commit
    ASSERT_TRUE(file->Commit());
    EXPECT_EQ(io.calls(), 3);  // the file's sync, the rename, the directory's sync
    // After a commit the destructor has nothing left to remove; the listing below would show an
    // aside file left behind or a target deleted with it.
    file.reset();
    EXPECT_EQ(ReadFileBytes(target), "the new contents");
    EXPECT_EQ(ListDirectory(dir.path()), "DATA.MEM");
  }
}

// Each call the commit makes fails in turn, as a full disk or an I/O error
// would make it: up to the rename the old file stays exactly as it was and
// the aside file is gone; a failing directory sync after the rename is too
// late to matter - the new file stands.
TEST(ReplacementFileTest, AFailingStepLeavesTheOldFile) {
  // Calls are counted from 0: 0 is the file's sync, 1 the rename, 2 the directory's sync.
  for (int fail_at = 0; fail_at < 3; ++fail_at) {
    SCOPED_TRACE("failing call " + std::to_string(fail_at));
    TempDir dir;
    const std::string target = dir.File("NOTES.TXT");
    WriteFileBytes(target, "the old notes");
    FailingFileIo io(fail_at);
    auto file = ReplacementFile::Create(target, ReplacementFile::Options(), io);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteText(*file, "the new notes"));
    const bool committed = file->Commit();
    // Saved before the reset and the directory reads, since any later system call may overwrite
    // errno.
    const int error = errno;
    file.reset();
    EXPECT_EQ(ListDirectory(dir.path()), "NOTES.TXT");
    if (fail_at < 2) {
      EXPECT_FALSE(committed);
      EXPECT_EQ(error, ENOSPC);  // the failure's own error, not one of the clean-up
      EXPECT_EQ(ReadFileBytes(target), "the old notes");
    } else {
      EXPECT_TRUE(committed);
      EXPECT_EQ(ReadFileBytes(target), "the new notes");
    }
  }
}

TEST(ReplacementFileTest, AnAbandonedFileLeavesNothingBehind) {
  TempDir dir;
  const std::string target = dir.File("T.DBF");
  WriteFileBytes(target, "table");
  FailingFileIo io;
  {
    auto file = ReplacementFile::Create(target, ReplacementFile::Options(), io);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteText(*file, "half a new table"));
  }
  EXPECT_EQ(ListDirectory(dir.path()), "T.DBF");
  EXPECT_EQ(ReadFileBytes(target), "table");
}

TEST(ReplacementFileTest, DotNewNameTakesOverALeftoverAndKeepLeavesIt) {
  TempDir dir;
  const std::string target = dir.File("T.DBF");
  WriteFileBytes(target + ".new", "from an attempt that never committed");
  FailingFileIo io;
  ReplacementFile::Options options;
  options.aside_name = AsideName::kDotNew;
  {
    auto file = ReplacementFile::Create(target, options, io);
    ASSERT_NE(file, nullptr);
    // Shorter than the leftover text, so the exact comparison below also proves that the old bytes
    // were cut off and not just overwritten at the front.
    ASSERT_TRUE(WriteText(*file, "new"));
    file->Keep();  // another protocol answers for the aside file now
  }
  EXPECT_EQ(ReadFileBytes(target + ".new"), "new");
}

TEST(ReplacementFileTest, ModesOfNewAndReplacedFiles) {
  // The umask belongs to the whole process and takes bits away from the create mode. It is fixed
  // at 022 so that 0644 is expected whatever the environment, and put back at the end.
  const mode_t mask = ::umask(022);
  struct Case {
    const char* what;
    bool keep_mode;
    mode_t old_mode;  // 0: no old file
    mode_t expected;
  };
  for (const Case& c :
       {Case{"keeps the old file's mode", true, 0640, 0640}, Case{"a new file gets the create mode", true, 0, 0644},
        Case{"without keep_mode the create mode", false, 0600, 0644}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string target = dir.File("LETTER.TXT");
    if (c.old_mode != 0) {
      WriteFileBytes(target, "old");
      // Set explicitly, because the mode a file is created with depends on the umask. Both old
      // modes differ from 0644, so a mode wrongly kept or wrongly dropped shows.
      ASSERT_EQ(::chmod(target.c_str(), c.old_mode), 0);
    }
    FailingFileIo io;
    ReplacementFile::Options options;
    options.keep_mode = c.keep_mode;
    auto file = ReplacementFile::Create(target, options, io);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Commit());
    EXPECT_EQ(ModeOf(target), c.expected);
  }
  ::umask(mask);
}

TEST(ReplacementFileTest, KeepOpenHandsTheDescriptorOver) {
  TempDir dir;
  const std::string target = dir.File("T.DBF");
  FailingFileIo io;
  ReplacementFile::Options options;
  options.keep_open = true;
  auto file = ReplacementFile::Create(target, options, io);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteText(*file, "abc"));
  ASSERT_TRUE(file->Commit());
  // Ownership moves to fd here, so destroying the replacement object next must not close the
  // descriptor.
  FileDescriptor fd = file->TakeDescriptor();
  file.reset();
  ASSERT_TRUE(fd.valid());
  ASSERT_TRUE(WriteFullyAt(fd.get(), "XY", 2, 3));
  EXPECT_EQ(ReadFileBytes(target), "abcXY");  // the descriptor is the file now under the name
}

TEST(ReplacementFileTest, CreateFailsWithoutADirectory) {
  FailingFileIo io;
  for (AsideName name : {AsideName::kUnique, AsideName::kDotNew}) {
    ReplacementFile::Options options;
    options.aside_name = name;
    // Cleared on each pass so that ENOENT must come from this Create and not from the pass before.
    errno = 0;
    EXPECT_EQ(ReplacementFile::Create("/nonexistent-dir/x/T.DBF", options, io), nullptr);
    EXPECT_EQ(errno, ENOENT);
  }
}

}  // namespace
}  // namespace hal
