// Size, date and time of a file as the directory gives them.
#ifndef HALDOR_RUNTIME_LANG_FILE_INFO_H_
#define HALDOR_RUNTIME_LANG_FILE_INFO_H_

#include <cstdint>
#include <string>

#include "runtime/lang/value.h"

namespace hal {

// FILEINFO: for the file `name` (found without regard to case): what 1 gives
// its size in bytes (a number), 2 the date it was last written (a date), 3
// the time it was last written ("HH:MM:SS", local time). Any other `what`
// gives "", and so does a file that does not exist or cannot be examined.
Value FileDetail(const std::string& name, int64_t what);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_FILE_INFO_H_
