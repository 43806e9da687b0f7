// The texts of the run time's failure report and its Retry? (Y/N) choice.
// The console shows them on row 0 with output switched back to the screen:
//
//   a fault:          "Proc NAME line N, description"    then the program ends
//   a failed open:    "Proc NAME line N, FILE (errno): cause" and "Retry? (Y/N)"
//   a dead printer:   "Proc NAME line N, printer not ready" and "Retry? (Y/N)"
//
// The retry prompt stands at row 0, column 65; Y retries, N ends the
// program.
#ifndef HALDOR_RUNTIME_SCREEN_FAILURE_MESSAGES_H_
#define HALDOR_RUNTIME_SCREEN_FAILURE_MESSAGES_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hal {

inline constexpr std::string_view kRetryPrompt = "Retry? (Y/N)";
inline constexpr int kRetryPromptRow = 0;
inline constexpr int kRetryPromptColumn = 65;

// "Proc " + procedure + " line " + line.
std::string FaultHeading(std::string_view procedure, int line);

// The heading + ", " + the fault's description.
std::string FaultMessage(std::string_view procedure, int line, std::string_view description);

// The heading + ", " + the file name + " (" + the system error number + ")",
// and ": " + the cause in words when one is given.
std::string OpenFailureMessage(std::string_view procedure, int line, std::string_view file, int error,
                               std::string_view cause = "");

// The heading + ", printer not ready".
std::string PrinterNotReadyMessage(std::string_view procedure, int line);

// The next key pressed; nullopt when no more keys can come (input closed).
using KeySource = std::function<std::optional<int>()>;

// The Retry? (Y/N) decision: takes keys until Y, y, N or n and ignores all
// others. True for Y or y; false for N or n, and when the keys run out.
bool AskRetry(const KeySource& next_key);

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_FAILURE_MESSAGES_H_
