// NAME: the program from start-up to its end.
#ifndef HALDOR_APP_CONTACT_MANAGER_H_
#define HALDOR_APP_CONTACT_MANAGER_H_

namespace hal {

class RecordCommands;
class Runtime;

enum class ProgramOutcome {
  kEnded,             // the user left with Exit or Esc
  kDataFilesMissing,  // the data files are not installed; nothing was opened
  kFault,             // a fault ended it; the report has been shown
};

struct ProgramResult {
  ProgramOutcome outcome;
  int status;  // for the operating system
};

// Runs the program on the run time's console, in the current directory:
// clears the screen; checks for NAME.DBF, NAME.DBT and STATE.DBF (else shows
// the message and ends); sets the run-time switches; starts the toolkit
// (INITSUP); creates the shared variables; shows the splash; builds missing
// index files; blanks the edit buffer and sets XCOLOR ("W+/R", private to
// the program); opens the tables; sets MNUMREC to LASTREC(); draws the
// record screen and runs its command loop with `commands`; at the end shows
// the cursor, clears the screen and closes every table.
//
// A fault nobody handles ends the program through the run time's fault
// report ("Proc NAME line 0, ..."), which also hands the terminal back. A
// "N" to a Retry? question ends it with that status.
ProgramResult RunContactManager(Runtime& rt, const RecordCommands& commands);

}  // namespace hal

#endif  // HALDOR_APP_CONTACT_MANAGER_H_
