/*
 * Starts real programs to check what RunChild reports: exit status, captured output, and whether
 * the program started at all, which is kept apart from a program that ran and failed.
 */
#include "runtime/output/child_process.h"

#include <gtest/gtest.h>

namespace hal {
namespace {

TEST(ChildProcess, RunsWithoutShell) {
  // Arguments reach the program as they are: no shell reads them.
  ChildResult r = RunChild({"printf", "%s|", "a b", "$(echo no)", ";rm -rf x"}, -1, true, 5000);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.output, "a b|$(echo no)|;rm -rf x|");

  EXPECT_EQ(RunChild({"sh", "-c", "exit 4"}, -1, false, 5000).exit_code, 4);
  EXPECT_FALSE(RunChild({"no-such-program-anywhere"}, -1, false, 5000).started);
  EXPECT_FALSE(RunChild({}, -1, false, 5000).started);
  EXPECT_EQ(FindOnPath("no-such-program-anywhere"), "");
  EXPECT_NE(FindOnPath("sh"), "");
}

TEST(ChildProcess, HangingChildIsKilled) {
  // The limit runs out long before the 30 seconds do. The child did start, so only timed_out and
  // the -1 tell this from a normal end.
  ChildResult r = RunChild({"sleep", "30"}, -1, true, 200);
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.exit_code, -1);
}

}  // namespace
}  // namespace hal
