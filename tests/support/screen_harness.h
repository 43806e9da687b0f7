// Drives screen code in tests: a scripted keyboard on the headless backend
// and readers for what the screen shows.
//
// Keys are queued by name (Key("Enter"), Key("Ctrl-PgDn"), Key("F10")), as
// text (Type("Smith"), UTF-8, taken as CP437 codes) or by code. Two ways to
// run the code under test:
//
//  * Run(body) runs it on the test's own thread until it returns or waits
//    for a key that was not queued; the wait then unwinds the body (by an
//    InputExhausted exception that Run() catches) and Run() returns false.
//    Use it to look at the screen at the first wait the script does not
//    answer.
//  * Start(body) runs it on a second thread and returns as soon as the body
//    finishes or waits for a missing key; the body stays suspended in that
//    wait. Queue more keys and call Continue() to go on, look at the screen
//    in between. Only one thread runs at a time, so every step is
//    deterministic. The destructor (or Stop()) unwinds a body still waiting.
//    Exceptions from the body come back out of Start(), Continue() or Stop().
//
// Timed waits (INKEY(n)) and pauses take no real time: they advance the
// run time's clock when it is a FixedClock.
#ifndef HALDOR_TESTS_SUPPORT_SCREEN_HARNESS_H_
#define HALDOR_TESTS_SUPPORT_SCREEN_HARNESS_H_

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "runtime/runtime.h"
#include "runtime/screen/headless_backend.h"

namespace hal {

class ScreenHarness {
 public:
  // Installs a headless backend on the console of `rt`.
  explicit ScreenHarness(Runtime& rt);
  ~ScreenHarness();
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  // Queues a key by name; an unknown name fails the test.
  ScreenHarness& Key(std::string_view name);
  ScreenHarness& Keys(std::initializer_list<std::string_view> names);
  // Queues the characters of a UTF-8 text as their CP437 codes.
  ScreenHarness& Type(std::string_view text);
  // Queues a key code.
  ScreenHarness& Code(int code);

  // Runs `body` here until it ends (true) or waits for an unscripted key (false).
  bool Run(const std::function<void()>& body);

  // Runs `body` on a second thread until it ends or waits for an unscripted key.
  void Start(std::function<void()> body);
  // Lets the started body go on with the keys queued since.
  void Continue();
  // Queues `keys` (a single character as typed, a longer one as a key
  // name) and lets the started body go on with them.
  void Press(std::initializer_list<std::string_view> keys);
  void Press(std::span<const std::string_view> keys);
  // Unwinds a started body that still waits and joins its thread.
  void Stop();
  // Whether the started body has returned.
  bool finished() const { return state_ == State::kFinished || state_ == State::kNone; }

  // Row `row` rendered in UTF-8, all 80 columns.
  std::string Line(int row) const;
  // Row `row` rendered in UTF-8 without trailing blanks.
  std::string TrimmedLine(int row) const;
  // Columns col .. col+len-1 of a row, rendered in UTF-8.
  std::string Text(int row, int col, int len) const;
  // Row `row` as its 80 CP437 bytes.
  std::string Bytes(int row) const;
  // The whole screen: 25 trimmed lines joined by "\n".
  std::string Screen() const;
  // Whether `text` stands anywhere on the screen.
  bool Shows(std::string_view text) const;
  uint8_t Attr(int row, int col) const;
  uint8_t Char(int row, int col) const;

  HeadlessBackend& backend() { return *backend_; }
  int bells() const { return backend_->bells(); }

 private:
  enum class State { kNone, kRunning, kIdle, kFinished };

  bool OnStarved();  // called on the body's thread
  void WaitWhileRunning(std::unique_lock<std::mutex>& lock);
  void RethrowFailure();

  Runtime& rt_;
  HeadlessBackend* backend_;  // owned by the console
  std::thread worker_;
  std::mutex mu_;
  std::condition_variable cv_;
  State state_ = State::kNone;
  bool stop_ = false;
  bool threaded_ = false;
  std::exception_ptr failure_;
};

}  // namespace hal

#endif  // HALDOR_TESTS_SUPPORT_SCREEN_HARNESS_H_
