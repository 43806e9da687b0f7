#include "runtime/core/full_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "runtime/core/file_descriptor.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

struct Pipe {
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    read_end.reset(fds[0]);
    write_end.reset(fds[1]);
  }
  FileDescriptor read_end;
  FileDescriptor write_end;
};

// A pipe hands its bytes over as they come: a whole read must gather
// them across many short reads, and stop short only when the writer is gone.
TEST(FullIoTest, ReadFullyGathersShortReadsUntilTheEnd) {
  Pipe pipe;
  std::thread writer([fd = pipe.write_end.release()] {
    for (char c = 'a'; c <= 'j'; ++c) {
      std::string piece(100, c);
      EXPECT_TRUE(WriteFully(fd, piece.data(), piece.size()));
      ::usleep(1000);
    }
    ::close(fd);
  });
  std::string buf(700, '\0');
  size_t got = 0;
  EXPECT_TRUE(ReadFully(pipe.read_end.get(), buf.data(), buf.size(), &got));
  EXPECT_EQ(got, 700u);
  EXPECT_EQ(buf.substr(600), std::string(100, 'g'));
  std::string rest;
  EXPECT_TRUE(ReadToEnd(pipe.read_end.get(), &rest));
  writer.join();
  EXPECT_EQ(rest, std::string(100, 'h') + std::string(100, 'i') + std::string(100, 'j'));
}

TEST(FullIoTest, PositionedReadsStopAtTheEndOfTheFile) {
  TempDir dir;
  WriteFileBytes(dir.File("f"), "0123456789");
  FileDescriptor fd(::open(dir.File("f").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(fd.valid());
  struct Case {
    uint64_t offset;
    size_t size;
    std::string expected;
  };
  for (const Case& c : {Case{0, 4, "0123"}, Case{6, 10, "6789"}, Case{10, 3, ""}, Case{20, 3, ""}}) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.size));
    std::string buf(c.size, '\0');
    size_t got = 99;
    EXPECT_TRUE(ReadFullyAt(fd.get(), buf.data(), buf.size(), c.offset, &got));
    EXPECT_EQ(buf.substr(0, got), c.expected);
  }
  std::string limited;
  ASSERT_EQ(::lseek(fd.get(), 2, SEEK_SET), 2);
  EXPECT_TRUE(ReadToEnd(fd.get(), &limited, 5));
  EXPECT_EQ(limited, "23456");
}

TEST(FullIoTest, WritesReportWhatTheyCouldNotWrite) {
  // A full non-blocking pipe: the write takes what fits and says why it
  // stopped.
  Pipe pipe;
  ASSERT_EQ(::fcntl(pipe.write_end.get(), F_SETFL, O_NONBLOCK), 0);
  const int capacity = ::fcntl(pipe.write_end.get(), F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  std::string big(static_cast<size_t>(capacity) * 2, 'x');
  size_t done = 0;
  EXPECT_FALSE(WriteFully(pipe.write_end.get(), big.data(), big.size(), &done));
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_EQ(done, static_cast<size_t>(capacity));

  // A descriptor open only for reading: nothing written, the system's error.
  TempDir dir;
  WriteFileBytes(dir.File("ro"), "keep");
  FileDescriptor ro(::open(dir.File("ro").c_str(), O_RDONLY | O_CLOEXEC));
  done = 99;
  EXPECT_FALSE(WriteFullyAt(ro.get(), "new", 3, 0, &done));
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(done, 0u);
}

TEST(FileDescriptorTest, OwnsOneDescriptorAtATime) {
  TempDir dir;
  WriteFileBytes(dir.File("f"), "x");
  auto open_file = [&] { return ::open(dir.File("f").c_str(), O_RDONLY | O_CLOEXEC); };
  auto is_open = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };

  int raw;
  {
    FileDescriptor a(open_file());
    raw = a.get();
    FileDescriptor b(std::move(a));
    EXPECT_FALSE(a.valid());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(b.get(), raw);
    EXPECT_TRUE(is_open(raw));
  }
  EXPECT_FALSE(is_open(raw));  // closed once, by the last owner

  FileDescriptor c(open_file());
  int first = c.get();
  c.reset(open_file());
  EXPECT_FALSE(is_open(first));
  int released = c.release();
  EXPECT_FALSE(c.valid());
  EXPECT_TRUE(c.Close());  // nothing held: nothing to fail
  EXPECT_TRUE(is_open(released));
  ::close(released);

  FileDescriptor d(open_file());
  int closed = d.get();
  EXPECT_TRUE(d.Close());
  EXPECT_FALSE(d.valid());
  EXPECT_FALSE(is_open(closed));
}

}  // namespace
}  // namespace hal
