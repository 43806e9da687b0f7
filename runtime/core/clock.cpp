/*
 * Reads the system's local time as a day number and as seconds into the day, and moves a set clock
 * forward.
 */
#include "runtime/core/clock.h"

#include <sys/time.h>

#include <ctime>

#include "runtime/core/date.h"

namespace hal {

int32_t SystemClock::Today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

double SystemClock::SecondsSinceMidnight() const {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::time_t now = tv.tv_sec;
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + tv.tv_usec / 1e6;
}

void FixedClock::Advance(double seconds) {
  seconds_ += seconds;
  // One step may span several days: 180000 seconds become 7200 two days on.
  while (seconds_ >= 86400.0) {
    seconds_ -= 86400.0;
    ++today_;
  }
}

}  // namespace hal
