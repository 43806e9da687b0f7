// A display without a terminal, for tests and batch runs: the screen buffer
// is the only output, keys come from a script, and time is virtual. Waiting
// with a timeout for a key that is not scripted, or pausing, advances the
// run time's clock when it is a FixedClock and takes no real time.
//
// When the program waits without limit and the script is empty, the
// starvation handler decides: it may add keys and return true (the wait
// tries again), or return false, and the wait throws InputExhausted. Without
// a handler the wait throws at once.
#ifndef HALDOR_RUNTIME_SCREEN_HEADLESS_BACKEND_H_
#define HALDOR_RUNTIME_SCREEN_HEADLESS_BACKEND_H_

#include <deque>
#include <functional>

#include "runtime/screen/console_backend.h"

namespace hal {

class Runtime;

class HeadlessBackend : public ConsoleBackend {
 public:
  // Keys and pauses of a program running on `rt`.
  explicit HeadlessBackend(Runtime& rt);
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // Adds a key code to the end of the script.
  void QueueKey(int code) { script_.push_back(code); }
  // Scripted keys not yet read.
  size_t pending() const { return script_.size(); }
  // Drops the keys not yet read.
  void ClearScript() { script_.clear(); }
  // Called when a wait without limit finds the script empty (see above).
  void set_starvation_handler(std::function<bool()> handler) { starved_ = std::move(handler); }

  // Bells and tones sounded so far.
  int bells() const { return bells_; }
  // Virtual seconds spent in pauses and timed waits.
  double slept() const { return slept_; }
  void set_color(bool color) { color_ = color; }

  void Present(const ScreenBuffer&) override {}
  int ReadKey(const ScreenBuffer& screen, double timeout_seconds) override;
  void Bell() override { ++bells_; }
  void Tone(double, double) override { ++bells_; }
  void Sleep(double seconds) override;
  bool is_color() const override { return color_; }

 private:
  Runtime& rt_;
  std::deque<int> script_;
  std::function<bool()> starved_;
  int bells_ = 0;
  double slept_ = 0;
  bool color_ = true;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_HEADLESS_BACKEND_H_
