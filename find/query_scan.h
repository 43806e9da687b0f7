// The query's two scans over the current work area: counting the records a
// condition matches and finding the next one. Both run over the engine's
// own scan (RecordCursor::ScanUntil), with the condition compiled once, and look
// at the keyboard only when a ScanPacer says so: Esc there stops the scan,
// other keys are discarded.
#ifndef HALDOR_FIND_QUERY_SCAN_H_
#define HALDOR_FIND_QUERY_SCAN_H_

#include <cstdint>
#include <functional>

namespace hal {

class GuardedCondition;
class Runtime;
class WorkArea;

// When a long scan polls the keyboard and shows its progress: at the first
// record, then at most every few milliseconds of the run time's clock, which
// is read only every so many records. Polling thus costs next to nothing per
// record, and a clock that stands still (the tests') polls once.
class ScanPacer {
 public:
  static constexpr double kIntervalSeconds = 0.005;
  static constexpr uint32_t kRecordsBetweenClockReads = 64;

  explicit ScanPacer(Runtime& rt) : rt_(rt) {}
  ScanPacer(const ScanPacer&) = delete;
  ScanPacer& operator=(const ScanPacer&) = delete;

  // Whether the scan should poll (and show its progress) at this record.
  bool Due();

 private:
  Runtime& rt_;
  bool started_ = false;
  uint32_t since_read_ = 0;
  double last_ = 0;
};

// How a scan ended.
enum class ScanEnd { kDone, kAborted, kFault };

struct CountResult {
  ScanEnd end = ScanEnd::kDone;
  uint64_t counted = 0;  // records looked at
  uint64_t matches = 0;
};

// Counts from the current record to the end of `area` in its current order
// the records for which `condition` holds. `progress`, when given, is
// called with the counts whenever the pacer is due (after the keyboard was
// polled). Esc ends the count (kAborted); a fault of the condition too
// (kFault, the fault kept in `condition`). The pointer is left at end of
// file or on the record where the count stopped.
CountResult CountMatches(Runtime& rt, WorkArea& area, GuardedCondition& condition,
                         const std::function<void(const CountResult&)>& progress = {});

// Moves to the first record from the current one (or, with
// `after_current`, from the one after it) for which `condition` holds:
// kDone with `*found` true on it; kDone with `*found` false at end of file;
// kAborted after Esc; kFault when the condition faulted.
ScanEnd FindMatch(Runtime& rt, WorkArea& area, GuardedCondition& condition, bool after_current, bool* found);

}  // namespace hal

#endif  // HALDOR_FIND_QUERY_SCAN_H_
