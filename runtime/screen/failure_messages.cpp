/*
 * Builds the failure texts on one shared heading and reads the retry answer from a key source the
 * caller supplies; it does no screen output itself.
 */
#include "runtime/screen/failure_messages.h"

namespace hal {

std::string FaultHeading(std::string_view procedure, int line) {
  std::string s = "Proc ";
  s += procedure;
  s += " line ";
  s += std::to_string(line);
  return s;
}

std::string FaultMessage(std::string_view procedure, int line, std::string_view description) {
  std::string s = FaultHeading(procedure, line);
  s += ", ";
  s += description;
  return s;
}

std::string OpenFailureMessage(std::string_view procedure, int line, std::string_view file, int error,
                               std::string_view cause) {
  std::string s = FaultHeading(procedure, line);
  s += ", ";
  s += file;
  s += " (";
  s += std::to_string(error);
  s += ")";
  if (!cause.empty()) {
    s += ": ";
    s += cause;
  }
  return s;
}

std::string PrinterNotReadyMessage(std::string_view procedure, int line) {
  return FaultHeading(procedure, line) + ", printer not ready";
}

bool AskRetry(const KeySource& next_key) {
  for (;;) {
    // An empty key source counts as closed input; calling it would throw std::bad_function_call.
    std::optional<int> key = next_key ? next_key() : std::nullopt;
    // Ends the loop as a refusal, since retrying with no keys left could repeat for ever.
    if (!key.has_value()) return false;
    if (*key == 'Y' || *key == 'y') return true;
    if (*key == 'N' || *key == 'n') return false;
  }
}

}  // namespace hal
