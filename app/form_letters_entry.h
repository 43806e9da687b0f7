// The auxiliary menu's "Form Letters": the contact table alone in area 1,
// the choice of the field view ("Using: "), and the form-letter utility over
// that view.
#ifndef HALDOR_APP_FORM_LETTERS_ENTRY_H_
#define HALDOR_APP_FORM_LETTERS_ENTRY_H_

namespace hal {

class Runtime;

// With every table closed: opens NAME.DBF with LNAME, COMPANY and ACCT in
// area 1 on its first record, asks MCHOICE(TVIEW, 10, 30, 15, 50, "Using: ")
// and runs FORMLETR with FLDS1/DES1/TYP1, FLDS2/DES2/TYP2 or FLDSX/DESX/TYPX;
// "Quit to main" and Esc run nothing. Clears the screen at the end; the
// caller closes the tables and opens the contact data again.
void FormLettersFromMenu(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_FORM_LETTERS_ENTRY_H_
