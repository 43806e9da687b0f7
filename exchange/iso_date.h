// Dates as the exchange formats write them: ISO 8601, "2026-12-24", and
// the basic form "20261224" (with or without a time after it) when read.
#ifndef HALDOR_EXCHANGE_ISO_DATE_H_
#define HALDOR_EXCHANGE_ISO_DATE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace hal {

// "YYYY-MM-DD" of a day number (runtime/core/date.h).
std::string IsoDate(int32_t day);

// The day of "2026-12-24", "20261224" or "20261224T101500Z"; 0 when the
// text does not start with a valid date.
int32_t DayOfIsoText(std::string_view text);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_ISO_DATE_H_
