/*
 * Checks the memo file by appending texts, reading them back by block number and editing the
 * file's bytes between opens. The file is a row of 512-byte blocks: block 0 is the header with the
 * next free block number, and texts start at block 1. Append returns the block where a text
 * begins, and Read needs that number to find it again.
 */
#include "runtime/storage/dbf/dbt_memo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "runtime/core/fault.h"
#include "runtime/core/posix_file_io.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

class DbtMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    PosixFileIo io;
    ASSERT_TRUE(DbtMemo::WriteEmpty(fd, io));
    ::close(fd);
  }
  std::unique_ptr<DbtMemo> Open() { return DbtMemo::Open(path_, {}); }

  TempDir dir_;
  // Built from dir_, so it has to be declared after it.
  std::string path_ = dir_.File("M.DBT");
};

TEST_F(DbtMemoTest, TextsTakeWholeBlocksAtTheEnd) {
  auto m = Open();
  EXPECT_EQ(m->next_free_block(), 1u);
  struct Case {
    size_t length;
    uint32_t blocks;  // a text and its two end marks, in 512-byte blocks
  } cases[] = {{1, 1}, {510, 1}, {511, 2}, {1022, 2}, {1023, 3}};
  uint32_t expect_block = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'q');
    // A leading line break must come back unchanged, not trimmed.
    text[0] = '\r';
    if (c.length > 1) text[1] = '\n';
    uint32_t block = m->Append(text);
    EXPECT_EQ(block, expect_block);
    // 510 characters and two end marks fill one block exactly; 511 need a second. The five texts
    // take nine blocks, so the next free one ends up as 10 and the file is 5120 bytes, the last
    // block filled up.
    expect_block += c.blocks;
    EXPECT_EQ(m->next_free_block(), expect_block);
    EXPECT_EQ(m->Read(block), text);
  }
  EXPECT_EQ(ReadFileBytes(path_).size(), expect_block * 512u);
  // An empty text uses no block: 0 stands for "no memo" and reads back as empty.
  EXPECT_EQ(m->Append(""), 0u);
  EXPECT_EQ(m->Read(0), "");
}

TEST_F(DbtMemoTest, AStaleNextFreeNumberNeverLeadsToOverwriting) {
  uint32_t first;
  {
    auto m = Open();
    first = m->Append("keep me");
  }
  std::string bytes = ReadFileBytes(path_);
  bytes[0] = 1;  // header says block 1 is free although "keep me" is there
  WriteFileBytes(path_, bytes);
  // A new open reads the altered header. Append must therefore also go by the file's length, or it
  // would write over block 1.
  auto m = Open();
  uint32_t second = m->Append("new text");
  EXPECT_NE(second, first);
  EXPECT_EQ(m->Read(first), "keep me");
  EXPECT_EQ(m->Read(second), "new text");
}

TEST_F(DbtMemoTest, BadPointersAndTextsAreRefused) {
  auto m = Open();
  uint32_t b = m->Append("abc");
  try {
    // b is 1, the only text, so block 2 is the first one past the end.
    m->Read(b + 1);
    FAIL();
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kData);
    EXPECT_EQ(f.description(), "M.DBT is damaged: memo block 2 is past the end of the file");
  }
  EXPECT_THROW(m->Append(std::string("a\x1A"
                                     "b")),
               RuntimeFault);
  EXPECT_EQ(m->Read(b), "abc");

  // A text whose end marks were lost reads up to the end of the file.
  std::string bytes = ReadFileBytes(path_);
  // Leaves the header block and the three letters, with no end marks or padding.
  bytes.resize(512 + 3);
  WriteFileBytes(path_, bytes);
  EXPECT_EQ(Open()->Read(1), "abc");
  // Two bytes are too short for a header, so the open itself must fail.
  WriteFileBytes(path_, "ab");
  EXPECT_THROW(Open(), RuntimeFault);
}

}  // namespace
}  // namespace hal
