// The auxiliary menu of the record screen's Other command: database
// maintenance, the sort order, and the ways into reports, the to-do list,
// form letters and the appointment calendar.
#ifndef HALDOR_APP_AUXILIARY_MENU_H_
#define HALDOR_APP_AUXILIARY_MENU_H_

#include <functional>

namespace hal {

class Runtime;
struct RecordContext;

// The modules the menu leads to. Choosing an empty one does nothing.
struct AuxiliaryModules {
  std::function<void(Runtime& rt)> labels;        // CLABEL(FLDSX, DESX, TYPX)
  std::function<void(Runtime& rt)> lists;         // LISTER(FLDSX, DESX)
  std::function<void(Runtime& rt)> todo;          // TODOLIST, all tables closed
  std::function<void(Runtime& rt)> form_letters;  // the letters of the view chosen
  std::function<void(Runtime& rt)> appointments;  // POPDT
};

// MENU_V("Auxiliary Menu", "Index Files", "Change Sequence", "Produce
// Reports", "ToDo List", "Form Letters", "Appointments", "Quit"), shown
// again after every action until Esc or "Quit".
void AuxiliaryMenu(RecordContext& context, const AuxiliaryModules& modules);

// "Change Sequence": MCHOICE of "Last Name", "Company Name", "Account
// Number", "Quit" at (8, 32)-(13, 48) titled "Sequence By: "; the first
// three make LNAME, COMPANY or ACCT the controlling order of work area 1 on
// its first record. "Quit" and Esc change nothing.
void ChangeSequence(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_AUXILIARY_MENU_H_
