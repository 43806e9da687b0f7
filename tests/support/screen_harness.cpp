/*
 * Feeds scripted keys to screen code and reads the resulting screen back as text or cells. A
 * started body and the test thread take turns through state_, guarded by mu_ and signalled by cv_:
 * Start and Continue set kRunning and block until the body goes idle in OnStarved or finishes.
 * Stop makes OnStarved return false, which unwinds the waiting body, and then joins its thread.
 * Failures cross threads in failure_ and are rethrown on the test's side.
 */
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/cp437.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"

namespace hal {

ScreenHarness::ScreenHarness(Runtime& rt) : rt_(rt) {
  auto backend = std::make_unique<HeadlessBackend>(rt);
  backend_ = backend.get();
  backend_->set_starvation_handler([this] { return OnStarved(); });
  rt_.console().set_backend(std::move(backend));
}

ScreenHarness::~ScreenHarness() {
  try {
    // An exception leaving a destructor would end the process, so a failure that Stop rethrows is
    // recorded as a test failure instead.
    Stop();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "screen code failed: " << e.what();
  } catch (...) {
    ADD_FAILURE() << "screen code failed";
  }
}

ScreenHarness& ScreenHarness::Key(std::string_view name) {
  int code = KeyCodeByName(name);
  if (code == 0) {
    ADD_FAILURE() << "unknown key name: " << name;
    return *this;
  }
  backend_->QueueKey(code);
  return *this;
}

ScreenHarness& ScreenHarness::Keys(std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) Key(n);
  return *this;
}

void ScreenHarness::Press(std::initializer_list<std::string_view> keys) {
  Press(std::span<const std::string_view>(keys.begin(), keys.size()));
}

void ScreenHarness::Press(std::span<const std::string_view> keys) {
  for (std::string_view k : keys) {
    if (k.size() == 1) {
      Type(k);
    } else {
      Key(k);
    }
  }
  Continue();
}

ScreenHarness& ScreenHarness::Type(std::string_view text) {
  // The cast keeps codes above 127 positive: "é" is CP437 130, which a signed char would pass on
  // as -126.
  for (char c : Utf8ToCp437(text)) backend_->QueueKey(static_cast<unsigned char>(c));
  return *this;
}

ScreenHarness& ScreenHarness::Code(int code) {
  backend_->QueueKey(code);
  return *this;
}

bool ScreenHarness::Run(const std::function<void()>& body) {
  threaded_ = false;
  try {
    body();
    return true;
  } catch (const InputExhausted&) {
    return false;
  }
}

bool ScreenHarness::OnStarved() {
  // Under Run the body is on the test's own thread, so blocking here would leave nobody to queue
  // more keys.
  if (!threaded_) return false;
  std::unique_lock<std::mutex> lock(mu_);
  state_ = State::kIdle;
  cv_.notify_all();
  // Waiting releases mu_, which lets the test thread wake, inspect the screen and queue keys; the
  // condition also covers spurious wakeups.
  cv_.wait(lock, [this] { return state_ == State::kRunning || stop_; });
  return !stop_;
}

void ScreenHarness::WaitWhileRunning(std::unique_lock<std::mutex>& lock) {
  cv_.wait(lock, [this] { return state_ != State::kRunning; });
}

void ScreenHarness::RethrowFailure() {
  if (failure_) {
    std::exception_ptr e = failure_;
    // Cleared before the throw so that a later Continue or Stop does not report the same failure
    // again.
    failure_ = nullptr;
    std::rethrow_exception(e);
  }
}

void ScreenHarness::Start(std::function<void()> body) {
  // A finished body's thread stays joinable until joined, and assigning over a joinable
  // std::thread terminates the process.
  Stop();
  threaded_ = true;
  stop_ = false;
  // Held while the thread is created, so the body cannot report idle or finished before
  // WaitWhileRunning releases it, and no wakeup is lost.
  std::unique_lock<std::mutex> lock(mu_);
  state_ = State::kRunning;
  worker_ = std::thread([this, body = std::move(body)] {
    std::exception_ptr failure;
    try {
      body();
    } catch (const InputExhausted&) {
      // Unwound by Stop().
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> guard(mu_);
    failure_ = failure;
    state_ = State::kFinished;
    cv_.notify_all();
  });
  WaitWhileRunning(lock);
  lock.unlock();
  RethrowFailure();
}

void ScreenHarness::Continue() {
  std::unique_lock<std::mutex> lock(mu_);
  // Does nothing when no body is suspended, so keys queued by Press then simply stay queued.
  if (state_ != State::kIdle) return;
  state_ = State::kRunning;
  cv_.notify_all();
  WaitWhileRunning(lock);
  lock.unlock();
  RethrowFailure();
}

void ScreenHarness::Stop() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
    cv_.notify_all();
  }
  worker_.join();
  // No lock is needed once the join has ended the other thread.
  state_ = State::kNone;
  threaded_ = false;
  RethrowFailure();
}

std::string ScreenHarness::Bytes(int row) const { return rt_.console().screen().RowText(row); }

std::string ScreenHarness::Line(int row) const { return Cp437ToUtf8(Bytes(row)); }

std::string ScreenHarness::TrimmedLine(int row) const {
  std::string bytes = Bytes(row);
  size_t end = bytes.find_last_not_of(' ');
  return Cp437ToUtf8(end == std::string::npos ? std::string() : bytes.substr(0, end + 1));
}

std::string ScreenHarness::Text(int row, int col, int len) const {
  std::string bytes = Bytes(row);
  // Columns are cut from the CP437 bytes, one per cell, because a character may take several bytes
  // in UTF-8. A length past the edge is clamped: col 75 with len 10 gives 5 characters.
  if (col < 0 || col >= static_cast<int>(bytes.size()) || len <= 0) return "";
  return Cp437ToUtf8(bytes.substr(col, len));
}

std::string ScreenHarness::Screen() const {
  std::string out;
  for (int r = 0; r < ScreenBuffer::kRows; ++r) {
    if (r) out += '\n';
    out += TrimmedLine(r);
  }
  return out;
}

// Rows are trimmed and joined by newlines, so text that wraps across rows, or ends in blanks at
// the end of a row's text, is not found.
bool ScreenHarness::Shows(std::string_view text) const { return Screen().find(text) != std::string::npos; }

uint8_t ScreenHarness::Attr(int row, int col) const {
  if (!ScreenBuffer::OnScreen(row, col)) {
    ADD_FAILURE() << "cell off the screen: " << row << "," << col;
    return 0;
  }
  return rt_.console().screen().at(row, col).attr;
}

uint8_t ScreenHarness::Char(int row, int col) const {
  if (!ScreenBuffer::OnScreen(row, col)) {
    ADD_FAILURE() << "cell off the screen: " << row << "," << col;
    return 0;
  }
  return rt_.console().screen().at(row, col).ch;
}

}  // namespace hal
