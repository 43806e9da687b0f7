// A cleanup written once and run on every way out of a scope: the ordinary
// end, an early return and an exception passing through.
#ifndef HALDOR_RUNTIME_CORE_SCOPE_GUARD_H_
#define HALDOR_RUNTIME_CORE_SCOPE_GUARD_H_

#include <exception>
#include <type_traits>
#include <utility>

namespace hal {

// Runs a callable when it goes out of scope, unless dismissed or already run.
//
// A cleanup that may throw: left on an ordinary way out (the end, a return),
// a fault of the cleanup reaches the caller, from the destructor or from
// Run(). When the guard is left by an exception, a fault of the cleanup is
// swallowed and the exception that was already on its way goes on: a catch
// block repeating the cleanup before `throw;` would have replaced that
// exception with the new one, and the first fault is the one that tells
// what went wrong. Keep guards as locals, so that nothing else is being
// destroyed while the destructor throws.
template <class Cleanup>
class ScopeGuard {
 public:
  // Keeps `cleanup` to run on leaving the scope.
  explicit ScopeGuard(Cleanup cleanup) noexcept(std::is_nothrow_move_constructible_v<Cleanup>)
      : cleanup_(std::move(cleanup)), exceptions_(std::uncaught_exceptions()) {}

  // Runs the cleanup unless Dismiss() or Run() came first. Its fault
  // reaches the caller unless an exception is already passing through.
  ~ScopeGuard() noexcept(false) {
    if (!armed_) return;
    armed_ = false;
    if (std::uncaught_exceptions() == exceptions_) {
      cleanup_();  // no exception in flight: a fault goes to the caller
      return;
    }
    try {
      cleanup_();
    } catch (...) {
      // Unwinding: the exception in flight is the one the caller gets.
    }
  }

  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

  // The cleanup will not run: the scope keeps what it did.
  void Dismiss() noexcept { armed_ = false; }

  // Runs the cleanup now, once; a fault it throws reaches the caller. The
  // destructor then does nothing, also when the cleanup threw.
  void Run() {
    if (!armed_) return;
    armed_ = false;
    cleanup_();
  }

 private:
  Cleanup cleanup_;
  int exceptions_;  // exceptions in flight when the guard was made
  bool armed_ = true;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_SCOPE_GUARD_H_
