#include "runtime/screen/failure_messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace hal {
namespace {

TEST(FailureMessages, Texts) {
  EXPECT_EQ(FaultMessage("X_SAY4", 120, "undefined variable MACCT"), "Proc X_SAY4 line 120, undefined variable MACCT");
  EXPECT_EQ(OpenFailureMessage("APPT_MAINT", 7, "APPT.DBF", 2), "Proc APPT_MAINT line 7, APPT.DBF (2)");
  EXPECT_EQ(PrinterNotReadyMessage("HARDIT", 33), "Proc HARDIT line 33, printer not ready");
  EXPECT_EQ(kRetryPrompt, "Retry? (Y/N)");
}

TEST(FailureMessages, RetryDecision) {
  // clang-format off
  const struct {
    std::vector<int> keys;
    bool retry;
  } cases[] = {
      {{'Y'}, true},         {{'y'}, true},       {{'N'}, false}, {{'n'}, false},
      {{27, 13, 'x', 'y'}, true},                 // Esc, Enter and other letters are ignored
      {{-1, 'N', 'Y'}, false},                    // the first accepted key decides
      {{}, false},                                // input ended: no retry
  };
  // clang-format on
  for (const auto& c : cases) {
    size_t i = 0;
    KeySource keys = [&]() -> std::optional<int> {
      if (i < c.keys.size()) return c.keys[i++];
      return std::nullopt;
    };
    EXPECT_EQ(AskRetry(keys), c.retry);
  }
}

}  // namespace
}  // namespace hal
