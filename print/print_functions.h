// The printer procedures expression texts may call: PRNPORT, P_READY,
// ISPRN and PRINTOK.
#ifndef HALDOR_PRINT_PRINT_FUNCTIONS_H_
#define HALDOR_PRINT_PRINT_FUNCTIONS_H_

namespace hal {

class FunctionRegistry;

// Registers PRNPORT([name, ...]) -> C, P_READY([port]) -> L, ISPRN(n) -> L
// and PRINTOK([flag]) -> L. PRNPORT offers only the names given that are
// printer ports (the default list when none is given), so no text can make
// the chooser create or empty a file.
void RegisterPrintFunctions(FunctionRegistry& registry);

}  // namespace hal

#endif  // HALDOR_PRINT_PRINT_FUNCTIONS_H_
