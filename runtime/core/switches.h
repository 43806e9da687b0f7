// The SET switches of the run time. One instance lives in the Runtime.
#ifndef HALDOR_RUNTIME_CORE_SWITCHES_H_
#define HALDOR_RUNTIME_CORE_SWITCHES_H_

namespace hal {

struct Switches {
  bool exact = false;           // SET EXACT: = compares whole strings
  bool softseek = false;        // SET SOFTSEEK: a failed SEEK stops on the next higher key
  bool deleted = false;         // SET DELETED: movement skips marked records
  bool unique = false;          // SET UNIQUE: INDEX ON keeps the first record of each key
  bool confirm = false;         // SET CONFIRM: a full field waits for Enter
  bool escape = true;           // SET ESCAPE: Esc abandons a READ
  bool bell = true;             // SET BELL
  bool scoreboard = true;       // SET SCOREBOARD
  bool wrap = false;            // SET WRAP: menus wrap at their ends
  bool console = true;          // SET CONSOLE
  bool printer = false;         // SET PRINTER ON: ? and ?? go to the printer too
  bool alternate = false;       // SET ALTERNATE ON
  bool device_printer = false;  // SET DEVICE TO PRINTER: @ ... SAY prints
  bool cursor = true;           // SET CURSOR
  bool insert = false;          // insert mode of READ and MEMOEDIT (READINSERT)
  bool exit_on_arrows = false;  // READEXIT(): Up on the first / Down on the last field ends a READ
  int decimals = 2;             // SET DECIMALS: decimals of a division's result
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_SWITCHES_H_
