/*
 * Answers key reads from a script and turns timed waits into virtual time on the run time's clock.
 */
#include "runtime/screen/headless_backend.h"

#include "runtime/core/clock.h"
#include "runtime/runtime.h"

namespace hal {

HeadlessBackend::HeadlessBackend(Runtime& rt) : rt_(rt) {}

int HeadlessBackend::ReadKey(const ScreenBuffer&, double timeout_seconds) {
  for (;;) {
    if (!script_.empty()) {
      int code = script_.front();
      script_.pop_front();
      return code;
    }
    if (timeout_seconds == 0) return 0;
    if (timeout_seconds > 0) {
      Sleep(timeout_seconds);
      return 0;
    }
    // A handler that returns true without queuing a key is asked again at once, so it must add one
    // sooner or later.
    if (!starved_ || !starved_()) throw InputExhausted();
  }
}

void HeadlessBackend::Sleep(double seconds) {
  if (seconds <= 0) return;
  slept_ += seconds;
  rt_.mutable_clock().PassVirtualTime(seconds);
}

}  // namespace hal
