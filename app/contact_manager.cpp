/*
 * Takes the program from a blank screen through start-up and the command loop to closed tables,
 * and turns the way it ended into an outcome and an exit status. Run holds the ordered steps;
 * RunContactManager wraps it and closes the tables itself when a program end or a fault cuts those
 * steps short.
 */
#include "app/contact_manager.h"

#include "app/command_loop.h"
#include "app/contact_tables.h"
#include "app/record_context.h"
#include "app/record_screen.h"
#include "app/splash_screen.h"
#include "app/startup.h"
#include "app/work_area_contacts.h"
#include "contacts/contact_files.h"
#include "contacts/shared_variables.h"
#include "runtime/core/fault.h"
#include "runtime/core/program_end.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/fault_dialog.h"
#include "runtime/storage/work_areas.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {

namespace {

ProgramOutcome Run(Runtime& rt, const RecordCommands& commands) {
  Console& console = rt.console();
  console.Clear();
  if (!MissingDataFiles().empty()) {
    ShowMissingFilesMessage(rt);
    return ProgramOutcome::kDataFilesMissing;
  }
  SetRunTimeSwitches(rt);
  ui::StartToolkit(rt);
  CreateSharedVariables(rt);
  ShowSplash(rt);
  // Opens both tables and closes them again when done, so OpenContactTables below has to open them
  // afresh.
  CreateMissingIndexes(rt);

  BlankEditBuffer(rt);
  rt.memvars().DeclarePrivate("XCOLOR") = Value::Chars("W+/R");
  OpenContactTables(rt);
  WorkAreaContacts contacts(rt.work_areas().area(1));
  // MNUMREC starts from the record count here, and AddContact raises it by one per saved contact
  // instead of counting again.
  rt.memvars().Assign("MNUMREC", Value::Number(contacts.RecordCount()));
  contacts.GoTop();
  DrawRecordScreenFrame(rt);

  ui::HeapPreconditioner heap;
  RecordContext context{rt, contacts, heap};
  RunCommandLoop(context, commands);

  EndProgramScreen(rt);
  rt.work_areas().CloseDatabases();
  return ProgramOutcome::kEnded;
}

}  // namespace

ProgramResult RunContactManager(Runtime& rt, const RecordCommands& commands) {
  // The program's own activation: its privates (XCOLOR) are visible to
  // every procedure it calls, and a fault report names it.
  MemvarStore::Frame program(rt.memvars(), "NAME");
  try {
    const ProgramOutcome outcome = Run(rt, commands);
    // A normal end gives status 0, missing data files give 1.
    return {outcome, outcome == ProgramOutcome::kEnded ? 0 : 1};
  } catch (const ProgramEnd& end) {
    rt.work_areas().CloseDatabases();
    return {ProgramOutcome::kEnded, end.status()};
  } catch (const RuntimeFault& fault) {
    // The NAME activation is declared outside the try, so it still exists while the fault is
    // reported.
    const int status = FaultDialog(rt).ReportUnhandled(fault.description());
    rt.work_areas().CloseDatabases();
    return {ProgramOutcome::kFault, status};
  }
}

}  // namespace hal
