#include "runtime/output/printer_destination.h"

#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

// Blanks and tabs off the start, and those and line ends off the end: the
// text comes from an environment variable, which may have been set from a
// file with tabs or a CR LF in it, so this is not TrimBlanks().
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

bool IsPlainQueueName(std::string_view name) {
  if (name.empty() || name.size() > 127 || name.front() == '-') return false;
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::optional<PrinterDestination> ParseDestination(std::string_view text) {
  text = Trim(text);
  using Kind = PrinterDestination::Kind;
  if (text.size() == 4 && StartsWithNoCase(text, "none")) return PrinterDestination{};
  struct Form {
    std::string_view prefix;
    Kind kind;
    bool raw;
  };
  // clang-format off
  static constexpr Form kForms[] = {
      {"queue:", Kind::kQueue, false}, {"queue-raw:", Kind::kQueue, true},
      {"device:", Kind::kDevice, false}, {"file:", Kind::kFile, false}};
  for (const Form& form : kForms) {
    if (!StartsWithNoCase(text, form.prefix)) continue;
    std::string_view rest = text.substr(form.prefix.size());
    if (form.kind == Kind::kQueue) {
      if (!rest.empty() && !IsPlainQueueName(rest)) return std::nullopt;
    } else if (rest.empty() || rest.find('\0') != std::string_view::npos) {
      return std::nullopt;
    }
    return PrinterDestination{form.kind, std::string(rest), form.raw};
  }
  // clang-format on
  return std::nullopt;
}

}  // namespace hal
