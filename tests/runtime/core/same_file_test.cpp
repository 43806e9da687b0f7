#include "runtime/core/same_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "runtime/core/file_descriptor.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

// Two names of one file (a hard link, a symbolic link, "./") are the same
// file; a copy with the same bytes, a missing name or a directory entry
// that is gone are not.
TEST(SameFileTest, NamesAndDescriptors) {
  TempDir dir;
  const std::string file = dir.File("NAME.DBF");
  const std::string copy = dir.File("COPY.DBF");
  const std::string hard = dir.File("HARD.DBF");
  const std::string soft = dir.File("SOFT.DBF");
  const std::string missing = dir.File("NONE.DBF");
  WriteFileBytes(file, "records");
  WriteFileBytes(copy, "records");
  ASSERT_EQ(::link(file.c_str(), hard.c_str()), 0);
  ASSERT_EQ(::symlink(file.c_str(), soft.c_str()), 0);
  FileDescriptor fd(::open(file.c_str(), O_RDONLY));
  ASSERT_TRUE(fd.valid());
  const struct {
    std::string name;
    bool same;
  } cases[] = {
      {file, true}, {hard, true}, {soft, true}, {dir.path() + "/./NAME.DBF", true}, {copy, false}, {missing, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameFile(file, c.name), c.same) << c.name;
    EXPECT_EQ(SameFile(c.name, file), c.same) << c.name;
    EXPECT_EQ(SameFile(fd.get(), c.name), c.same) << c.name;
  }
  EXPECT_FALSE(SameFile(missing, missing));
  EXPECT_FALSE(SameFile(-1, file));
  // Another file renamed over the name: the open descriptor is the old file.
  ASSERT_EQ(::rename(copy.c_str(), file.c_str()), 0);
  EXPECT_FALSE(SameFile(fd.get(), file));
  EXPECT_TRUE(SameFile(fd.get(), hard));
}

}  // namespace
}  // namespace hal
