// The printer and file functions an expression text may call: FILE(),
// ADIR(), DISKSPACE(), MEMOREAD(), PROW(), PCOL() and ISPRINTER(). They only
// read. Everything that writes, renames, erases, opens files for writing or
// runs commands (MEMOWRIT, FCREATE, FOPEN, FWRITE, ERASE, RENAME, RUN, SET
// PRINTER TO ...) stays a C++ interface, because expression texts arrive in
// files that other people send.
//
// MEMOREAD() in an expression reads files of the current directory only
// (a name with a directory part gives ""), so a received text cannot pull
// a private file from elsewhere into a label or a list.
#ifndef HALDOR_RUNTIME_OUTPUT_IO_FUNCTIONS_H_
#define HALDOR_RUNTIME_OUTPUT_IO_FUNCTIONS_H_

namespace hal {

class FunctionRegistry;

// Registers the functions above as built-ins.
void RegisterIoFunctions(FunctionRegistry& registry);

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_IO_FUNCTIONS_H_
