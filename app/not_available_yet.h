// What a command whose module has not joined the program yet says, instead
// of returning without a word.
#ifndef HALDOR_APP_NOT_AVAILABLE_YET_H_
#define HALDOR_APP_NOT_AVAILABLE_YET_H_

#include <string_view>

namespace hal {

class Runtime;

inline constexpr std::string_view kNotAvailableYet = "Not available yet";

// MSG("Not available yet"): a message box that waits for a key.
void SayNotAvailableYet(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_NOT_AVAILABLE_YET_H_
