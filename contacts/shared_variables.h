// The public variables every module of the program reads by name: the edit
// buffer MACCT ... MHFAX, the parallel field arrays FLDSX, DESX, TYPX, LENX,
// DE_PICS, DE_MEMOS, the counts, the business and home views and the view
// menu TVIEW. Built once at start-up, before any table is opened.
#ifndef HALDOR_CONTACTS_SHARED_VARIABLES_H_
#define HALDOR_CONTACTS_SHARED_VARIABLES_H_

namespace hal {

class Runtime;

// Creates the variables as publics, in the order the program builds them:
// the edit buffer, the field arrays with DE_PICS and DE_MEMOS, NBRMEMOS,
// DESC_LEN, DB_SIZE, the arrays' contents, then the views and TVIEW.
// MNUMREC is created as 0; the record screen sets it.
void CreateSharedVariables(Runtime& rt);

// Sets every edit-buffer variable to blanks of its field's width.
void BlankEditBuffer(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_CONTACTS_SHARED_VARIABLES_H_
