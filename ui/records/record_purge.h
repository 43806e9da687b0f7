// PURGEM: tag records, mark them deleted, optionally remove every marked
// record for good and optionally compact the table's memo file.
#ifndef HALDOR_UI_RECORDS_RECORD_PURGE_H_
#define HALDOR_UI_RECORDS_RECORD_PURGE_H_

#include <functional>
#include <string>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

struct PurgeOptions {
  bool pack = false;       // offer to remove the marked records for good
  bool pack_memo = false;  // offer to compact the memo file
  // The search with criteria TAGIT's S key runs; empty: nothing.
  std::function<void(Runtime&)> search;
};

// PURGEM([pack [, pack memo]]) on the table of the current work area.
// Packing and the memo compaction need the table for exclusive use: it is
// reopened so for the moment they take (same indexes, order and record
// afterwards); when another user has it open a message says so and the
// table is left as it was. The memo compaction rewrites the memo file in
// one atomic swap, keeping every record in its place. Returns "".
std::string PurgeTaggedRecords(Runtime& rt, const PurgeOptions& options = {});

}  // namespace hal::ui

#endif  // HALDOR_UI_RECORDS_RECORD_PURGE_H_
