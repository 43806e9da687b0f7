// The first steps of the program: the message when the data files are not
// installed, the run-time switches every screen relies on, and the opening
// of the contact and state tables for the record screen.
#ifndef HALDOR_APP_STARTUP_H_
#define HALDOR_APP_STARTUP_H_

namespace hal {

class Runtime;

// The lines of the message for missing data files, with the rows they are
// centred on.
struct MessageLine {
  int row;
  const char* text;
};
inline constexpr MessageLine kMissingFilesMessage[] = {
    {10, "System cannot find the necessary database files."},
    {12, "System is terminated...."},
    {14, "Refer to the User Manual to make sure you installed"},
    {15, "the system properly and that you are in the appropriate"},
    {16, "subdirectory -- i.e., where you installed the system."},
};

// The bell, then the five lines telling the user the data files are not
// installed, centred on rows 10, 12, 14, 15 and 16; row 18 cleared from
// column 0 with the cursor left at its start.
void ShowMissingFilesMessage(Runtime& rt);

// SCOREBOARD off, BELL off, ESCAPE on, CONFIRM off, EXACT off, WRAP on, and
// menu messages centred on row 24.
void SetRunTimeSwitches(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_STARTUP_H_
