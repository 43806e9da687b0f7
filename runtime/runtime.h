// The run time's global state in one owner: memory variables, SET switches,
// the clock, the functions expression texts may call, the work areas, the
// console and the printer. Nothing else in the program
// is global; every procedure receives the Runtime it works on.
//
// The header names the services of the higher layers (tables, printer and
// files, screen) by declaration only, so every layer from the language up
// may take a Runtime, yet reaches only the services whose headers its layer
// may include. runtime.cpp, in the library on top of all layers, builds them.
#ifndef HALDOR_RUNTIME_RUNTIME_H_
#define HALDOR_RUNTIME_RUNTIME_H_

#include <memory>

#include "runtime/core/clock.h"
#include "runtime/core/switches.h"
#include "runtime/lang/field_access.h"
#include "runtime/lang/function_registry.h"
#include "runtime/lang/memvar_store.h"

namespace hal {

class AlternateFile;
class Console;
class ExpressionCache;
class FileHandleTable;
class Printer;
class WorkAreas;

class Runtime {
 public:
  // A run time on the system clock with no tables open.
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  MemvarStore& memvars() { return memvars_; }
  Switches& switches() { return switches_; }
  const Switches& switches() const { return switches_; }
  FunctionRegistry& functions() { return functions_; }

  const Clock& clock() const { return *clock_; }
  // The clock for code that moves virtual time on (the headless console).
  Clock& mutable_clock() { return *clock_; }
  // Replaces the clock (tests install a FixedClock).
  void set_clock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

  // The tables expression texts read fields from; nullptr when none. The
  // object is owned elsewhere (the work areas) and must outlive its use here.
  FieldAccess* field_access() const { return field_access_; }
  void set_field_access(FieldAccess* access) { field_access_ = access; }

  // Compiled expression texts, shared by everything that evaluates them.
  ExpressionCache& expressions() { return *expressions_; }
  // The screen, keyboard, forms and menus.
  Console& console() { return *console_; }
  // The printer channel (SET PRINTER TO, PROW(), PCOL(), EJECT).
  Printer& printer() { return *printer_; }
  // The alternate file (SET ALTERNATE TO).
  AlternateFile& alternate() { return *alternate_; }
  // The byte-level file handles (FOPEN, FREAD, ...).
  FileHandleTable& files() { return *files_; }
  // The work areas (SELECT, USE, ...); installed as the field access.
  WorkAreas& work_areas() { return *work_areas_; }

 private:
  MemvarStore memvars_;
  Switches switches_;
  FunctionRegistry functions_;
  std::unique_ptr<Clock> clock_;
  FieldAccess* field_access_ = nullptr;
  std::unique_ptr<ExpressionCache> expressions_;
  std::unique_ptr<Printer> printer_;
  std::unique_ptr<AlternateFile> alternate_;
  std::unique_ptr<FileHandleTable> files_;
  std::unique_ptr<Console> console_;  // its output may go to the printer and file
  // Last, so the tables close before everything they may still use.
  std::unique_ptr<WorkAreas> work_areas_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_RUNTIME_H_
