/*
 * Walks the records of a work area with a compiled condition, either counting the matches or
 * stopping at the first one. Both scans pass a callback to the cursor, and a true result from it
 * ends the walk, whether for a match, Esc or a fault. The reason is therefore kept beside the
 * walk, in a ScanEnd. A ScanPacer made for each scan decides at which records the keyboard is
 * looked at.
 */
#include "find/query_scan.h"

#include "find/query_condition.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/work_area.h"

namespace hal {

bool ScanPacer::Due() {
  if (!started_) {
    started_ = true;
    last_ = rt_.clock().SecondsSinceMidnight();
    return true;
  }
  // Calls 2 to 64 end here, so the clock is read at calls 1, 65, 129 and so on.
  if (++since_read_ < kRecordsBetweenClockReads) return false;
  since_read_ = 0;
  const double now = rt_.clock().SecondsSinceMidnight();
  // A clock that went back (midnight) counts as time gone by.
  if (now - last_ < kIntervalSeconds && now >= last_) return false;
  // Moved only when a poll is due, so short gaps add up: readings 2, 4 and 6 ms after the last
  // poll make the third one due.
  last_ = now;
  return true;
}

namespace {

// Polls when due; true when the key taken is Esc.
bool EscPressed(Runtime& rt, ScanPacer& pacer, bool* polled) {
  *polled = pacer.Due();
  // The order matters: Poll takes a key, so it must not run at a record that is not due.
  return *polled && rt.console().keyboard().Poll() == key::kEsc;
}

}  // namespace

CountResult CountMatches(Runtime& rt, WorkArea& area, GuardedCondition& condition,
                         const std::function<void(const CountResult&)>& progress) {
  CountResult result;
  ScanPacer pacer(rt);
  area.cursor().ScanUntil(false, [&] {
    bool polled = false;
    if (EscPressed(rt, pacer, &polled)) {
      result.end = ScanEnd::kAborted;
      return true;
    }
    // Counted after the Esc check and before the test: Esc at the 65th record leaves 64, while a
    // record whose test faults is included.
    ++result.counted;
    switch (condition.Test()) {
      case ConditionVerdict::kMatch: ++result.matches; break;
      case ConditionVerdict::kNoMatch: break;
      case ConditionVerdict::kFault: result.end = ScanEnd::kFault; return true;
    }
    if (polled && progress) progress(result);
    return false;
  });
  return result;
}

ScanEnd FindMatch(Runtime& rt, WorkArea& area, GuardedCondition& condition, bool after_current, bool* found) {
  ScanEnd end = ScanEnd::kDone;
  ScanPacer pacer(rt);
  *found = area.cursor().ScanUntil(after_current, [&] {
    bool polled = false;
    if (EscPressed(rt, pacer, &polled)) {
      end = ScanEnd::kAborted;
      return true;
    }
    switch (condition.Test()) {
      case ConditionVerdict::kMatch: return true;
      case ConditionVerdict::kNoMatch: return false;
      case ConditionVerdict::kFault: end = ScanEnd::kFault; return true;
    }
    return false;
  });
  // Esc and a fault also stop the walk by returning true, which the cursor reports like a match.
  if (end != ScanEnd::kDone) *found = false;
  return end;
}

}  // namespace hal
