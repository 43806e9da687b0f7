/*
 * Checks that a ScopeGuard runs its cleanup at most once, however its scope is left, and where an
 * exception thrown by the cleanup ends up. Each cleanup counts its runs in a variable outside the
 * guarded scope, which is compared after the guard is gone.
 */
#include "runtime/core/scope_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace hal {
namespace {

// How a scope holding a guard is left, and what it did to the guard first.
enum class WayOut { kEnd, kThrow };
enum class BeforeLeaving { kNothing, kDismiss, kRun };

TEST(ScopeGuardTest, TheCleanupRunsOnceOnEveryWayOutUnlessDismissed) {
  struct Case {
    WayOut way;
    BeforeLeaving before;
    int runs;
  };
  const Case cases[] = {
      {WayOut::kEnd, BeforeLeaving::kNothing, 1}, {WayOut::kThrow, BeforeLeaving::kNothing, 1},
      {WayOut::kEnd, BeforeLeaving::kDismiss, 0}, {WayOut::kThrow, BeforeLeaving::kDismiss, 0},
      {WayOut::kEnd, BeforeLeaving::kRun, 1},     {WayOut::kThrow, BeforeLeaving::kRun, 1},
  };
  for (const Case& c : cases) {
    int runs = 0;
    try {
      // Declared inside the try block, so its destructor has finished before the handler is
      // entered and the count is final.
      ScopeGuard guard([&runs] { ++runs; });
      if (c.before == BeforeLeaving::kDismiss) guard.Dismiss();
      if (c.before == BeforeLeaving::kRun) {
        guard.Run();
        // The second call finds the cleanup already used up, as does the destructor, so the count
        // stays 1.
        guard.Run();
      }
      if (c.way == WayOut::kThrow) throw std::runtime_error("left");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(runs, c.runs) << static_cast<int>(c.way) << " " << static_cast<int>(c.before);
  }
}

TEST(ScopeGuardTest, AFaultOfTheCleanupOnAnOrdinaryWayOutReachesTheCallerOnce) {
  // Through Run(), and through an early return that skips Run(): neither may
  // end the program or run the cleanup again.
  for (const bool through_run : {true, false}) {
    SCOPED_TRACE(through_run ? "Run()" : "early return");
    int runs = 0;
    auto leave = [&runs, through_run] {
      ScopeGuard guard([&runs] {
        ++runs;
        throw std::runtime_error("cleanup failed");
      });
      // Without Run() the cleanup throws from the destructor during the return, and the exception
      // replaces the value 1. This needs a destructor that is allowed to throw; a noexcept one
      // would call std::terminate.
      if (through_run) guard.Run();
      return 1;
    };
    std::string caught;
    try {
      leave();
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    EXPECT_EQ(caught, "cleanup failed");
    EXPECT_EQ(runs, 1);
  }
}

// An exception that escapes a destructor during unwinding ends the program, so the guard has to
// swallow the cleanup's own.
TEST(ScopeGuardTest, WhileUnwindingTheFirstFaultGoesOnAndTheCleanupsFaultIsDropped) {
  int runs = 0;
  std::string caught;
  try {
    ScopeGuard guard([&runs] {
      ++runs;
      throw std::runtime_error("cleanup failed");
    });
    throw std::runtime_error("first fault");
  } catch (const std::runtime_error& e) {
    caught = e.what();
  }
  EXPECT_EQ(caught, "first fault");
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace hal
