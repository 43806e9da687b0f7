// The screen and keyboard functions an expression text may call: INKEY,
// LASTKEY, ROW, COL, ISCOLOR, SETCOLOR, READVAR, UPDATED, READEXIT,
// READINSERT, TONE, SAVESCREEN, RESTSCREEN.
#ifndef HALDOR_RUNTIME_SCREEN_CONSOLE_FUNCTIONS_H_
#define HALDOR_RUNTIME_SCREEN_CONSOLE_FUNCTIONS_H_

namespace hal {

class FunctionRegistry;

// Registers them; each acts on the console of the Runtime it is called with.
void RegisterConsoleFunctions(FunctionRegistry& registry);

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_CONSOLE_FUNCTIONS_H_
