// Two processes working on the contact table through their work areas:
// record locks, exclusive use, appends with every index open, PACK refused
// while the other holds the table.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::AddContact;
using testing::CheckIndexes;
using testing::Contact;
using testing::TempCwd;

// A one-way channel for "go on" signals between the processes.
class Signal {
 public:
  Signal() {
    if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
  }
  ~Signal() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  void Send() {
    char c = 1;
    if (::write(fds_[1], &c, 1) != 1) ::_exit(90);
  }
  // Waits for one Send(); false after 20 seconds without one (the other
  // side failed), so a broken test ends instead of hanging.
  bool Wait() {
    struct pollfd p = {fds_[0], POLLIN, 0};
    if (::poll(&p, 1, 20000) != 1) return false;
    char c;
    return ::read(fds_[0], &c, 1) == 1;
  }

 private:
  int fds_[2];
};

// Runs `body` in a child process with a run time of its own; its result is
// the exit status (a fault's text goes to standard error).
pid_t Spawn(const std::function<int(Runtime&)>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      Runtime rt;
      code = body(rt);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
      code = 98;
    }
    ::_exit(code);
  }
  return pid;
}

int Join(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Contact Person(const std::string& who, int i) {
  std::string n = std::to_string(i);
  return {who + n, "F" + n, "X", "Co" + n, who.substr(0, 1) + n, "MA"};
}

class WorkAreaSharedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateContactTable();
    ASSERT_TRUE(area().Use("NAME"));
    for (int i = 1; i <= 5; ++i) AddContact(area(), Person("Base", i));
    testing::IndexContacts(area());
    area().Unlock();
  }
  WorkArea& area() { return rt_.work_areas().current(); }

  TempCwd cwd_;
  Runtime rt_;
};

TEST_F(WorkAreaSharedTest, RecordLocksHoldAgainstTheOtherProcess) {
  area().Goto(2);
  ASSERT_TRUE(area().Lock());
  Signal locked, looked;
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    a.Goto(2);
    if (a.Lock()) return 2;
    a.Goto(3);
    if (!a.Lock()) return 3;
    locked.Send();
    return looked.Wait() ? 0 : 4;  // keeps record 3 locked until the parent has looked
  });
  ASSERT_TRUE(locked.Wait());
  area().Goto(3);
  EXPECT_FALSE(area().Lock());
  looked.Send();
  EXPECT_EQ(Join(child), 0);
  EXPECT_TRUE(area().Lock());  // released when the other process ended
}

TEST_F(WorkAreaSharedTest, ExclusiveUseAndPackRefusedWhileHeldOpen) {
  area().Goto(1);
  area().Delete();
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    WorkArea::UseOptions exclusive;
    exclusive.exclusive = true;
    if (a.Use("NAME", exclusive)) return 1;
    if (!rt.work_areas().neterr()) return 2;
    if (!a.Use("NAME")) return 3;  // shared use is fine
    a.SetIndex({"LNAME", "COMPANY", "ACCT"});
    try {
      a.Pack();
      return 4;
    } catch (const RuntimeFault& f) {
      if (f.kind() != FaultKind::kInUse) return 5;
    }
    return a.LastRec() == 5 ? 0 : 6;
  });
  EXPECT_EQ(Join(child), 0);
  area().Skip(0);
  EXPECT_EQ(area().LastRec(), 5u);
  area().Goto(1);
  EXPECT_TRUE(area().deleted());
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
}

TEST_F(WorkAreaSharedTest, ConcurrentAppendsSeeEachOthersRecordsAndKeys) {
  constexpr int kEach = 120;
  Signal go, appended, checked;
  pid_t child = Spawn([&](Runtime& rt) {
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    a.SetIndex({"LNAME", "COMPANY", "ACCT"});
    if (!go.Wait()) return 6;
    for (int i = 0; i < kEach; ++i) {
      if (AddContact(a, Person("Kid", i)) == 0) return 2;
    }
    appended.Send();
    if (!checked.Wait()) return 7;  // the parent's appends are done too
    a.SetOrder(1);
    if (!a.Seek(Value::Chars("PARENT7"))) return 3;
    a.SetOrder(3);
    if (!a.Seek(Value::Chars("P119"))) return 4;
    if (a.LastRec() != 5 + 2 * kEach) return 5;
    return 0;
  });
  go.Send();
  for (int i = 0; i < kEach; ++i) ASSERT_NE(AddContact(area(), Person("Parent", i)), 0u) << i;
  EXPECT_TRUE(appended.Wait());
  checked.Send();
  EXPECT_EQ(Join(child), 0);
  area().SetOrder(2);
  EXPECT_TRUE(area().Seek(Value::Chars("CO99 ")));
  EXPECT_EQ(area().GetField("LAST").text().substr(0, 6), "Kid99 ");
  EXPECT_EQ(area().LastRec(), 5u + 2 * kEach);
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
}

}  // namespace
}  // namespace hal
