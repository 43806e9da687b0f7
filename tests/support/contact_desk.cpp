/*
 * Sets up a run time and an empty contact database inside a temporary directory, then lets a test
 * append contacts and read back fields and memory variables as trimmed text. The constructor does
 * the whole set-up in one sequence. Add() leaves the new record current, so a Field() call right
 * after it reads that contact, while Var() looks in the run time's memory variables instead. An
 * unprepared data directory or a refused append throws.
 */
#include "tests/support/contact_desk.h"

#include <stdexcept>
#include <vector>

#include "app/contact_tables.h"
#include "app/startup.h"
#include "contacts/installation.h"
#include "contacts/shared_variables.h"
#include "find/query_functions.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/dialog_functions.h"
#include "ui/helpers/toolkit_functions.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal::testing {

namespace {

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

int32_t ContactDesk::Today() { return DayNumber(2026, 3, 9); }

ContactDesk::ContactDesk() {
  rt.set_clock(std::make_unique<FixedClock>(Today(), 36000));
  if (!PrepareDataDirectory(cwd.path()).empty()) throw std::runtime_error("data directory not prepared");
  ui::RegisterToolkitFunctions(rt.functions());
  ui::RegisterDialogFunctions(rt.functions());
  RegisterQueryFunctions(rt.functions());
  // Held in a member so that XCOLOR, declared private below, outlasts the constructor. The member
  // stands after rt in the class, so it is destroyed before the run time it refers to.
  program_ = std::make_unique<MemvarStore::Frame>(rt.memvars(), "NAME");
  SetRunTimeSwitches(rt);
  ui::StartToolkit(rt);
  CreateSharedVariables(rt);
  CreateMissingIndexes(rt);
  BlankEditBuffer(rt);
  rt.memvars().DeclarePrivate("XCOLOR") = Value::Chars("W+/R");
  OpenContactTables(rt);
  rt.memvars().Assign("MNUMREC", Value::Number(0));
}

uint32_t ContactDesk::Add(const std::map<std::string, std::string>& fields, bool deleted) {
  std::vector<FieldValue> values;
  for (const auto& [name, text] : fields) values.push_back({name, Value::Chars(text)});
  if (!contacts().changes().AppendRecordWith(values)) throw std::runtime_error("append refused");
  if (deleted) contacts().changes().Delete();
  // Takes the last record number, so contacts marked deleted count too.
  rt.memvars().Assign("MNUMREC", Value::Number(contacts().LastRec()));
  return contacts().recno();
}

std::string ContactDesk::Field(std::string_view name) {
  const Value value = contacts().GetField(name);
  return value.is_text() ? TrimRight(value.text()) : std::string();
}

std::string ContactDesk::Var(std::string_view name) {
  const Value* value = rt.memvars().Find(name);
  return value != nullptr && value->is_text() ? TrimRight(value->text()) : std::string();
}

}  // namespace hal::testing
