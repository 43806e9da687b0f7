/*
 * Fills the calendar's settings from four environment variables, starting from the defaults and
 * replacing only those for which a usable value is found. A lookup given by the caller takes the
 * place of the process environment completely.
 */
#include "calendar/calendar_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "runtime/core/ascii_text.h"

namespace hal::calendar {

namespace {

std::optional<int> WholeNumber(const char* text) {
  if (text == nullptr) return std::nullopt;
  std::string_view s = TrimBlanks(text);
  // std::from_chars does not accept a leading plus sign, so "+5" is read as "5".
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  // Narrowing before the cast keeps the value within int; "5000" becomes 1000 here and 12 as the
  // top row. A number too large for long is an error above and keeps the default.
  return static_cast<int>(std::clamp(value, -1000L, 1000L));
}

}  // namespace

CalendarSettings ReadCalendarSettings(const EnvironmentLookup& lookup) {
  auto get = [&lookup](const char* name) -> const char* { return lookup ? lookup(name) : std::getenv(name); };
  CalendarSettings settings;
  if (const char* color = get("HALDOR_GFAPPTCOL"); color != nullptr && !TrimBlanks(color).empty())
    settings.main_color = color;
  if (std::optional<int> top = WholeNumber(get("HALDOR_GFAPPTTOP"))) {
    settings.top = std::clamp(*top, 0, CalendarSettings::kMaxTop);
  }
  if (std::optional<int> left = WholeNumber(get("HALDOR_GFAPPTLEFT"))) {
    settings.left = std::clamp(*left, 0, CalendarSettings::kMaxLeft);
  }
  if (const char* dir = get("HALDOR_APPTDIR"); dir != nullptr) settings.appt_dir = dir;
  return settings;
}

}  // namespace hal::calendar
