// The whole of a file named on the command line, for the imports, which
// check all of it before they write anything.
#ifndef HALDOR_EXCHANGE_INPUT_FILE_H_
#define HALDOR_EXCHANGE_INPUT_FILE_H_

#include <string>

namespace hal {

// Reads all of `path` into `text`. Returns "" or one line naming `shown`
// (the name as the user gave it) and the system's reason.
std::string ReadInputFile(const std::string& path, const std::string& shown, std::string* text);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_INPUT_FILE_H_
