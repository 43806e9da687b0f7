/*
 * Turns the directory it is given into a prefix that file names can be appended to directly, and
 * back again: "data" and "data/" both give "data/", for which directory() answers "data".
 */
#include "calendar/appointment_files.h"

namespace hal::calendar {

AppointmentFiles::AppointmentFiles(std::string_view directory) {
  if (directory.empty()) return;
  if (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) directory.remove_suffix(1);
  if (directory == "/" || directory == "\\") {
    prefix_ = '/';
    return;
  }
  prefix_ = std::string(directory) + "/";
}

std::string AppointmentFiles::directory() const {
  if (prefix_.empty()) return ".";
  if (prefix_ == "/") return "/";
  return prefix_.substr(0, prefix_.size() - 1);
}

}  // namespace hal::calendar
