// Time for deadlines and waits: a clock that only moves forward, whatever
// happens to the time of day (a change of the system's clock, a move to
// summer time). Not for dates: Clock (runtime/core/clock.h) tells those.
#ifndef HALDOR_RUNTIME_CORE_STEADY_TIME_H_
#define HALDOR_RUNTIME_CORE_STEADY_TIME_H_

namespace hal {

// Milliseconds since a fixed point in the past (the system's boot); only
// differences between two readings mean anything.
long long SteadyMilliseconds();

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_STEADY_TIME_H_
