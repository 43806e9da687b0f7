#include "runtime/output/file_handles.h"

#include <gtest/gtest.h>

#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

class FileHandlesTest : public ::testing::Test {
 protected:
  TempCwd cwd_;
  FileHandleTable files_;
};

TEST_F(FileHandlesTest, BytesWithZeroRoundTrip) {
  std::string data("A\0B\0\0C", 6);
  int h = files_.Create("Bytes.Bin");
  ASSERT_GT(h, 0);
  EXPECT_EQ(files_.Write(h, data), 6);
  EXPECT_EQ(files_.Write(h, "xyz", 2), 2);  // only the first two bytes
  EXPECT_EQ(files_.Write(h, "pq", 10), 2);  // a count beyond the text writes the text
  EXPECT_EQ(files_.error(), 0);
  EXPECT_TRUE(files_.Close(h));
  EXPECT_EQ(TempCwd::ReadFile("Bytes.Bin"), data + "xypq");

  h = files_.Open("BYTES.BIN", FileHandleTable::kRead);  // any case
  ASSERT_GT(h, 0);
  std::string buffer(8, ' ');
  EXPECT_EQ(files_.Read(h, &buffer, 6), 6);
  EXPECT_EQ(buffer, data + "  ");  // the front of the buffer is replaced
  std::string rest;
  EXPECT_EQ(files_.Read(h, &rest, 100), 4);  // fewer at the end of the file
  EXPECT_EQ(rest, "xypq");
  EXPECT_EQ(files_.Read(h, &rest, 100), 0);
  EXPECT_TRUE(files_.Close(h));
}

TEST_F(FileHandlesTest, ReadStringStopsAtZeroByte) {
  TempCwd::WriteFile("view.txt", std::string("line one\r\n\0after", 16));
  int h = files_.Open("view.txt", FileHandleTable::kRead);
  ASSERT_GT(h, 0);
  EXPECT_EQ(files_.ReadString(h, 4), "line");
  EXPECT_EQ(files_.ReadString(h, 100), " one\r\n");
  EXPECT_EQ(files_.Seek(h, 0, 1), 10);  // the zero byte is the next one
  EXPECT_EQ(files_.ReadString(h, 100), "");
  EXPECT_EQ(files_.Seek(h, 0, 1), 10);
}

TEST_F(FileHandlesTest, SeekOrigins) {
  TempCwd::WriteFile("ten.txt", "0123456789");
  int h = files_.Open("ten.txt", FileHandleTable::kReadWrite);
  ASSERT_GT(h, 0);
  // clang-format off
  const struct {
    int64_t offset;
    int origin;
    int64_t position;
  } steps[] = {
      {4, 0, 4}, {3, 1, 7}, {-2, 1, 5}, {0, 2, 10}, {-3, 2, 7},
      {-20, 1, -1},  // before the start: refused
      {0, 1, 7},     // the position stayed
      {0, 3, -1},    // no such origin
      {15, 0, 15},   // beyond the end is allowed
  };
  // clang-format on
  for (const auto& s : steps) {
    EXPECT_EQ(files_.Seek(h, s.offset, s.origin), s.position) << s.offset << "," << s.origin;
    EXPECT_EQ(files_.error() != 0, s.position < 0);
  }
  std::string buffer;
  files_.Seek(h, 7, 0);
  EXPECT_EQ(files_.Read(h, &buffer, 1), 1);
  EXPECT_EQ(buffer, "7");
}

TEST_F(FileHandlesTest, ModesAndErrors) {
  TempCwd::WriteFile("Data.Txt", "abc");
  int ro = files_.Open("data.txt", FileHandleTable::kRead);
  ASSERT_GT(ro, 0);
  EXPECT_EQ(files_.Write(ro, "x"), 0);
  EXPECT_EQ(files_.error(), EBADF);
  int wo = files_.Open("data.txt", FileHandleTable::kWrite);
  ASSERT_GT(wo, 0);
  std::string buffer;
  EXPECT_EQ(files_.Read(wo, &buffer, 3), 0);
  EXPECT_NE(files_.error(), 0);
  EXPECT_EQ(files_.Write(wo, "X"), 1);
  EXPECT_EQ(TempCwd::ReadFile("Data.Txt"), "Xbc");  // FOPEN does not empty the file

  EXPECT_EQ(files_.Open("missing.txt", FileHandleTable::kRead), -1);
  EXPECT_EQ(files_.error(), ENOENT);
  EXPECT_EQ(files_.Open("data.txt", 3), -1);
  EXPECT_EQ(files_.error(), EINVAL);
  EXPECT_GT(files_.Open("data.txt", 0x40 | FileHandleTable::kRead), 0);  // sharing bits are ignored
  EXPECT_EQ(files_.Open("", FileHandleTable::kRead), -1);

  EXPECT_TRUE(files_.Close(ro));
  EXPECT_FALSE(files_.Close(ro));
  EXPECT_EQ(files_.error(), EBADF);
  // A closed handle is not handed out again.
  int next = files_.Open("data.txt", FileHandleTable::kRead);
  EXPECT_NE(next, ro);
  EXPECT_EQ(files_.Seek(12345, 0), -1);
  EXPECT_EQ(files_.ReadString(12345, 10), "");
}

}  // namespace
}  // namespace hal
