// Packing needs a table for exclusive use. These open a table so for the
// moment a pack (or a memo compaction) takes and then leave it as it was: a
// table that is missing or held by another user is not touched, and the
// caller is told which so it can say so.
#ifndef HALDOR_RUNTIME_STORAGE_TABLE_PACKING_H_
#define HALDOR_RUNTIME_STORAGE_TABLE_PACKING_H_

#include <functional>
#include <string>
#include <vector>

namespace hal {

class WorkArea;

enum class PackOutcome {
  kPacked,   // marked records removed, indexes rebuilt
  kMissing,  // no such table file: nothing to pack
  kInUse,    // another user has the table open: left as it was
};

// Opens `file` in `area`, which must be free, for exclusive use with those
// of `indexes` whose files exist, removes its marked records for good,
// rebuilds every open index and closes it. A failure while writing leaves
// the table as it was and comes out as RuntimeFault.
PackOutcome PackTableFile(WorkArea& area, const std::string& file, const std::vector<std::string>& indexes);

// Runs `change` on the table of `area` opened for exclusive use: at once
// when it already is, else after closing it and opening it again so, and
// then opening it once more as it was (shared, same alias, indexes, order
// and record). Returns false, with the table untouched, when another user
// holds it (an open or a `change` refused with RuntimeFault(kInUse)). Any
// other fault comes out once the table is open again shared with its
// indexes.
bool WithExclusiveUse(WorkArea& area, const std::function<void(WorkArea&)>& change);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_TABLE_PACKING_H_
