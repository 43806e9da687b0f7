#include "runtime/core/date_words.h"

#include "runtime/core/date.h"

namespace hal {

namespace {
constexpr size_t kDateWordsWidth = 18;
}  // namespace

int32_t DateFromDigits(std::string_view text) { return SortableToDate(text); }

std::string DateInWords(int32_t day) {
  std::string out;
  // Day numbers outside years 1-9999 come only from damaged data; they read
  // as the blank date rather than as nonsense.
  static const int32_t kFirstDay = DayNumber(1, 1, 1);
  static const int32_t kLastDay = DayNumber(9999, 12, 31);
  if (day >= kFirstDay && day <= kLastDay) {
    const CivilDate date = FromDayNumber(day);
    out.append(MonthName(date.month));
    out += ' ';
    out += std::to_string(date.day);
    out += ", ";
    out += std::to_string(date.year);
  }
  out.resize(kDateWordsWidth, ' ');
  return out;
}

}  // namespace hal
