// The toolkit's pseudo-random numbers and the temporary table names built
// from them.
#ifndef HALDOR_RUNTIME_OUTPUT_RANDOM_NAME_H_
#define HALDOR_RUNTIME_OUTPUT_RANDOM_NAME_H_

#include <cstdint>
#include <string>

namespace hal {

class Runtime;

// GFRAND: an integer 0 .. n-1 (0 for n < 1). The state is the public memory
// variable XRNDSEED; when it is not a number (the first call) it is created
// from the clock as 0.123456789 + seconds since midnight / 100. Each call
// replaces it by the fractional part of (XRNDSEED x 31,415,821 + 1) /
// 1,000,000 and returns INT(XRNDSEED x n).
int64_t RandomBelow(Runtime& rt, int64_t n);

// RANDFILE: a table name whose .dbf file does not exist: `base` itself when
// `base` + ".dbf" (in any case) is free, else "$$$" followed by
// RandomBelow(99998) + 1 in digits, in the directory part of `base`, drawn
// until one is free. Throws RuntimeFault
// (kOther) if no free name turns up after many draws rather than handing
// back the name of an existing table.
std::string FreeTableName(Runtime& rt, const std::string& base);

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_RANDOM_NAME_H_
