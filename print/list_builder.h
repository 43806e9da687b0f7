// LISTER: the list builder ("Reports & Lists"; also the to-do list's P). The
// user picks fields of the open table as columns and sends a list of the
// records - all, the query's matches or tagged ones - to the printer, a
// text file or the screen; column choices can be stored in PLIST.DBF
// (list_definitions.h). The list itself is written by list_report.h.
#ifndef HALDOR_PRINT_LIST_BUILDER_H_
#define HALDOR_PRINT_LIST_BUILDER_H_

#include <string>
#include <string_view>

#include "find/query_builder.h"
#include "runtime/lang/value.h"

namespace hal {

class Runtime;

// The program's texts.
inline constexpr std::string_view kListerTitle = "[Ad-Hoc Report Builder]";
inline constexpr std::string_view kBuildingReport = "Building Report - ESCAPE to cancel";
inline constexpr std::string_view kPrintNowQuestion = "Print/Write/Display list now ?";

struct ListerArgs {
  // The fields offered: names and descriptions (arrays); without a names
  // array the open table's own fields.
  Value names;
  Value descriptions;
  // Passed to the query builder when the records are chosen by query.
  QueryBuilderHooks query_hooks;
};

// LISTER(names, descriptions) on the current work area, until Quit or Esc.
// Returns QUERY_EXP; "" at once when no table is open. Leaves the record
// pointer, the screen, the colour setting and the F10 binding as they were
// on entry, exact comparison off.
std::string RunLister(Runtime& rt, const ListerArgs& args = {});

}  // namespace hal

#endif  // HALDOR_PRINT_LIST_BUILDER_H_
