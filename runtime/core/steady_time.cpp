/*
 * Turns the monotonic clock's seconds and nanoseconds into whole milliseconds, dropping the
 * remainder.
 */
#include "runtime/core/steady_time.h"

#include <time.h>

namespace hal {

long long SteadyMilliseconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace hal
