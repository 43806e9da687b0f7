// Makes the dialogs that expression texts call by name callable from them.
#ifndef HALDOR_UI_DIALOGS_DIALOG_FUNCTIONS_H_
#define HALDOR_UI_DIALOGS_DIALOG_FUNCTIONS_H_

namespace hal {
class FunctionRegistry;
}  // namespace hal

namespace hal::ui {

// Registers, as the program's own functions (FunctionKind::kProgram), so
// that TYPE() does not call them: HELPBROW(alias, code field, code heading
// [, ... message row]), which a VALID text calls to check a code against its
// table (help_browse.h).
void RegisterDialogFunctions(FunctionRegistry& registry);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_DIALOG_FUNCTIONS_H_
