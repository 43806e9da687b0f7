// The table functions expression texts may call: RECNO LASTREC RECCOUNT EOF
// BOF FOUND DELETED SELECT ALIAS USED FCOUNT FIELDNAME AFIELDS INDEXKEY
// INDEXORD INDEXEXT NETERR LOCK. They read the work areas of the Runtime
// they are called with. None of them writes table data; LOCK() only tries a
// record lock (harmless in a VALID) and does nothing during a TYPE() test.
#ifndef HALDOR_RUNTIME_STORAGE_TABLE_FUNCTIONS_H_
#define HALDOR_RUNTIME_STORAGE_TABLE_FUNCTIONS_H_

#include "runtime/lang/function_registry.h"

namespace hal {

// Registers the functions above into `registry` as built-ins.
void RegisterTableFunctions(FunctionRegistry& registry);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_TABLE_FUNCTIONS_H_
