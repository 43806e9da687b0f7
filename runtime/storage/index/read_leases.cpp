#include "runtime/storage/index/read_leases.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "runtime/storage/index/index_lock.h"

namespace hal {

ReadLeases::ReadLeases() = default;

ReadLeases::~ReadLeases() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ReadLeases::Add(IndexLock* lock) {
  std::lock_guard<std::mutex> hold(mutex_);
  locks_.push_back(lock);
}

void ReadLeases::Remove(IndexLock* lock) {
  std::lock_guard<std::mutex> hold(mutex_);
  locks_.erase(std::remove(locks_.begin(), locks_.end(), lock), locks_.end());
}

void ReadLeases::EndIdle(const IndexLock* keep) {
  std::lock_guard<std::mutex> hold(mutex_);
  for (IndexLock* lock : locks_) {
    if (lock != keep) lock->EndLeaseIfIdle(0, true);
  }
}

bool ReadLeases::OtherInUse(const IndexLock* self) {
  std::lock_guard<std::mutex> hold(mutex_);
  return std::any_of(locks_.begin(), locks_.end(), [&](IndexLock* lock) { return lock != self && lock->InUse(); });
}

bool ReadLeases::LeaseTaken() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (no_thread_) return false;
  if (!thread_.joinable()) {
    // The thread takes no signals: a signal for the process (a terminal
    // resize, Ctrl-C, a kill) goes to the thread that runs the program.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
      thread_ = std::thread([this] { Watch(); });
    } catch (const std::system_error&) {
      no_thread_ = true;  // without the thread no lease could be ended in time
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return !no_thread_;
  }
  if (idle_) {
    idle_ = false;
    wake_.notify_one();
  }
  return true;
}

void ReadLeases::Watch() {
  std::unique_lock<std::mutex> hold(mutex_);
  while (!stop_) {
    if (idle_) {
      wake_.wait(hold, [&] { return stop_ || !idle_; });
      continue;
    }
    const int lease = lease_ms();
    wake_.wait_for(hold, std::chrono::milliseconds(std::max(1, lease / 2)), [&] { return stop_; });
    if (stop_) break;
    // The locks are only tried: the thread that owns them never waits for
    // this one while it holds one of them.
    bool any = false;
    for (IndexLock* lock : locks_) any = lock->EndLeaseIfIdle(lease, false) || any;
    idle_ = !any;
  }
}

}  // namespace hal
