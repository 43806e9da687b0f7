/*
 * Turns one stat() result into the size, date or time value the selector picks. The selector is
 * checked before the disk is touched, and a failed lookup, stat() or time conversion yields empty
 * text.
 */
#include "runtime/lang/file_info.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "runtime/core/date.h"
#include "runtime/core/file_names.h"

namespace hal {

Value FileDetail(const std::string& name, int64_t what) {
  if (what < 1 || what > 3) return Value::Chars("");
  const std::string path = FindFileAnyCase(name);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return Value::Chars("");
  if (what == 1) return Value::Number(static_cast<double>(st.st_size));
  std::tm local{};
  const std::time_t written = st.st_mtime;
  if (::localtime_r(&written, &local) == nullptr) return Value::Chars("");
  if (what == 2) {
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 1 mean February 2024.
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    if (!IsValidDate(year, month, local.tm_mday)) return Value::BlankDate();
    return Value::Date(DayNumber(year, month, local.tm_mday));
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return Value::Chars(buf);
}

}  // namespace hal
