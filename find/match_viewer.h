// X_VIEWIT: steps through the records that match the current query, one at
// a time, on the contact record screen (for the contact table) or as a list
// of "field: value" lines (any other table). N finds the next match, P goes
// back through the last 100 records shown, V views the memo, Q or Esc
// leaves.
#ifndef HALDOR_FIND_MATCH_VIEWER_H_
#define HALDOR_FIND_MATCH_VIEWER_H_

#include <cstddef>
#include <functional>
#include <string_view>

namespace hal {

class Runtime;

// The program's texts.
inline constexpr std::string_view kViewerLooking = "Looking....";
inline constexpr std::string_view kNoMatches = "No matches";
inline constexpr std::string_view kNoMoreQueryMatches = "No more matches";
inline constexpr std::string_view kUserAbortedProcess = "User aborted process";
inline constexpr std::string_view kSearching = "[ Searching... ]";
inline constexpr std::string_view kContactViewerLegend = "[ ( N )Next  ( P )Prior  ( Q )Quit   ( V )View Memo ]";
inline constexpr std::string_view kFieldViewerLegend = "[ ( N )Next  ( P )Prior  ( Q )Quit ]";

// The most records P can go back to (STACKSIZE).
inline constexpr size_t kPriorStackSize = 100;

// X_VIEWIT: the viewer over the current work area from its current record,
// with `query` (a text that fits the table) as the condition. `show_contact`
// draws the contact record screen; empty for any other table. Leaves the
// record pointer on the last record shown (or where the search stopped),
// the cursor shown.
void ViewMatches(Runtime& rt, std::string_view query, const std::function<void(Runtime& rt)>& show_contact);

}  // namespace hal

#endif  // HALDOR_FIND_MATCH_VIEWER_H_
