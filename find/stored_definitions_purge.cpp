/*
 * Runs the mark and remove dialog over a definitions table, after checking that its file exists
 * and can be opened for changes.
 */
#include "find/stored_definitions_purge.h"

#include "find/record_search.h"
#include "find/search_memory.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "ui/dialogs/message_box.h"
#include "ui/records/record_purge.h"

namespace hal {

void PurgeStoredDefinitions(Runtime& rt, const ui::DefinitionsTableKind& kind, std::string_view no_file) {
  if (!FileExists(kind.file)) {
    ui::ShowMessage(rt, {no_file});
    return;
  }
  ui::DefinitionsTable table(rt, kind);
  if (!table.Open(ui::DefinitionsTable::Access::kChange)) return;
  // Declared before the options because the search callback holds it by reference; its conditions
  // last for this call only.
  SearchMemory memory;
  ui::PurgeOptions options;
  options.pack = true;
  options.search = [&memory](Runtime& r) { SearchForRecord(r, memory); };
  ui::PurgeTaggedRecords(rt, options);
}

}  // namespace hal
