// Where the appointment files are: APPT.DBF with its memo file APPT.DBT
// and the two indexes APPTDATE.NTX and APPTUSER.NTX, in the appointment
// directory (the current one unless a directory is set).
#ifndef HALDOR_CALENDAR_APPOINTMENT_FILES_H_
#define HALDOR_CALENDAR_APPOINTMENT_FILES_H_

#include <string>
#include <string_view>

namespace hal::calendar {

// The key texts of the two indexes: the date index serves the calendar (a
// day's appointments in user and start-time order), the user index the
// conflict test.
inline constexpr const char* kDateIndexKey = "DTOS(Date)+Userid+Time";
inline constexpr const char* kUserIndexKey = "Userid+DTOS(Date)+Time";

class AppointmentFiles {
 public:
  // The files in the current directory.
  AppointmentFiles() = default;
  // The files in `directory`; "" is the current directory. One trailing
  // "/" or "\" is taken as the separator the name is joined with.
  explicit AppointmentFiles(std::string_view directory);

  // "" or the directory followed by "/".
  const std::string& prefix() const { return prefix_; }
  std::string table() const { return prefix_ + "APPT.DBF"; }
  std::string memo() const { return prefix_ + "APPT.DBT"; }
  std::string date_index() const { return prefix_ + "APPTDATE.NTX"; }
  std::string user_index() const { return prefix_ + "APPTUSER.NTX"; }
  // The directory itself: "." for the current one.
  std::string directory() const;

 private:
  std::string prefix_;
};

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_APPOINTMENT_FILES_H_
