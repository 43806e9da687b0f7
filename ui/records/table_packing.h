// Packing one table file: opened for exclusive use with the indexes that
// exist, its marked records removed for good, every open index rebuilt, and
// closed again. A table that is missing or held by another user is left as
// it is, and the caller is told which.
#ifndef HALDOR_UI_RECORDS_TABLE_PACKING_H_
#define HALDOR_UI_RECORDS_TABLE_PACKING_H_

#include <string>
#include <vector>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

enum class PackOutcome {
  kPacked,   // marked records removed, indexes rebuilt
  kMissing,  // no such table file: nothing to pack
  kInUse,    // another user has the table open: left as it was
};

// Packs `file` in the current work area, which must be free, with those of
// `indexes` whose files exist, and closes it. A failure while writing
// leaves the table as it was and comes out as RuntimeFault.
PackOutcome PackTableFile(Runtime& rt, const std::string& file, const std::vector<std::string>& indexes);

}  // namespace hal::ui

#endif  // HALDOR_UI_RECORDS_TABLE_PACKING_H_
