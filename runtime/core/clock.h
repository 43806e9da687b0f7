// The run time's one source of "now". The program asks it for today's date
// and the time of day; tests install a FixedClock so that "today" is known.
#ifndef HALDOR_RUNTIME_CORE_CLOCK_H_
#define HALDOR_RUNTIME_CORE_CLOCK_H_

#include <cstdint>

namespace hal {

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's date as a day number.
  virtual int32_t Today() const = 0;
  // Seconds since local midnight, with fractions.
  virtual double SecondsSinceMidnight() const = 0;
  // A wait of `seconds` that took no real time (the headless console's):
  // a clock that shows set times moves on by it, the system's ignores it.
  virtual void PassVirtualTime(double seconds) { (void)seconds; }
};

// The system's local time.
class SystemClock : public Clock {
 public:
  int32_t Today() const override;
  double SecondsSinceMidnight() const override;
};

// A clock that shows what the test set; Advance() moves it on.
class FixedClock : public Clock {
 public:
  FixedClock(int32_t today, double seconds) : today_(today), seconds_(seconds) {}
  int32_t Today() const override { return today_; }
  double SecondsSinceMidnight() const override { return seconds_; }
  void Set(int32_t today, double seconds) {
    today_ = today;
    seconds_ = seconds;
  }
  // Moves the time on, rolling over midnight into the next day.
  void Advance(double seconds);
  void PassVirtualTime(double seconds) override { Advance(seconds); }

 private:
  int32_t today_;
  double seconds_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_CLOCK_H_
