/*
 * Binds the Search command to the record search. Its handler reads the four field arrays from
 * memory variables on each run, then searches with the SearchMemory it shares, so a condition can
 * outlive one search.
 */
#include "find/search_command.h"

#include <utility>

#include "app/record_commands.h"
#include "find/record_search.h"
#include "find/search_memory.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"

namespace hal {

namespace {

Value ArrayVariable(Runtime& rt, const char* name) {
  const Value* v = rt.memvars().Find(name);
  // An undefined variable reads as NIL, which SearchFieldsFromArrays takes for an empty array.
  return v != nullptr ? *v : Value::Nil();
}

}  // namespace

void BindSearchCommand(RecordCommands& commands, std::shared_ptr<SearchMemory> memory) {
  commands.Bind("Search", [memory = std::move(memory)](RecordContext& c) {
    Runtime& rt = c.rt;
    SearchForRecord(rt, *memory,
                    SearchFieldsFromArrays(ArrayVariable(rt, "FLDSX"), ArrayVariable(rt, "TYPX"),
                                           ArrayVariable(rt, "LENX"), ArrayVariable(rt, "DESX")));
    rt.console().SetCursorOn(true);
  });
}

}  // namespace hal
