// SEARCHME: moves the record pointer of the current table to the first
// record meeting one condition chosen from menus - a field compared with a
// typed value, the end or the beginning of the table, the next record
// marked deleted, or a test on a memo field - and keeps the condition so
// that the next call can continue from the current record. The caller
// shows the record it lands on.
//
// Public variables, created by the first call (as .F.) and kept for the
// run: LF_CONT_ (the last search found a record and may be continued),
// LK_FLD_ (the field of the last field search, upper-cased for character
// fields) and LK_LOOKR_ (the value of the last field or memo search).
#ifndef HALDOR_FIND_RECORD_SEARCH_H_
#define HALDOR_FIND_RECORD_SEARCH_H_

#include <array>
#include <optional>
#include <string_view>

#include "find/search_fields.h"

namespace hal {

class Runtime;
class SearchMemory;

// The program's texts.
inline constexpr std::string_view kContinueQuestion = "Continue from last search ?";
inline constexpr std::string_view kContinueChoice = "Continue..";
inline constexpr std::string_view kNewSearchChoice = "New Search";
inline constexpr std::string_view kLooking = "Looking....";
inline constexpr std::string_view kNoMoreMatches = "No more matches... ";
inline constexpr std::string_view kNoMatch = "No match found...";
inline constexpr std::string_view kUserAborted = "User aborted search..";
inline constexpr std::string_view kSearchMenuTitle = "[Search for:]";
inline constexpr std::string_view kFieldTitle = "[  Select Search Field  ] ";
inline constexpr std::string_view kUseMemoSearch = "Select 'Memo Contents' to Search this memo field";
inline constexpr std::string_view kNoMemoFields = "No memo fields in this datafile.";
inline constexpr std::string_view kMemoFieldTitle = "Memo field to SEARCH";

// The search menu's entries.
// clang-format off
inline constexpr std::array<std::string_view, 6> kSearchMenu = {
    "Field Contents Match      ", "End of file", "Beginning of File", "Deleted Records", "Memo contents",
    "Never Mind"};

// The operator list of character fields; numeric and date fields are offered
// the first six, logical fields none ("=" is taken).
inline constexpr std::array<std::string_view, 9> kFieldOperators = {
    "=  is equal to",
    ">  is greater than",
    "<  is less than",
    ">= is greater than or equal to",
    "<= is less than or equal to",
    "#  is not equal to",
    "$  contains",
    "S  starts with (up to 5 letters)",
    "Q  Quit this",
};
// clang-format on
inline constexpr size_t kNumberOperatorCount = 6;

inline constexpr std::array<std::string_view, 3> kMemoOperators = {"$  contains", "E  is empty", "N  is not empty"};

// SEARCHME(names, types, widths, descriptions) with the fields given, or
// SEARCHME() with `fields` absent: the current table's structure, no
// descriptions. `memory` keeps each work area's last condition between
// calls; every caller that continues another's search must pass the same
// one. Runs INITSUP; the cursor is on afterwards.
//
// With LF_CONT_ true it first asks whether to continue: Continue searches
// from the record after the current one (it cannot be interrupted); nothing
// found goes back to the record and says "No more matches... ". A new
// search offers the menu; a scan starts at the first record, polls the
// keyboard before each record (Esc stops it) and, finding nothing, goes
// back to the record current at the call. Found: LF_CONT_ true; nothing
// found, End of file, Beginning of File: false; Esc or "Never Mind" on the
// menu leaves everything as it was. Esc at a value prompt ends the search
// as well, without scanning.
void SearchForRecord(Runtime& rt, SearchMemory& memory, std::optional<SearchFields> fields = std::nullopt);

}  // namespace hal

#endif  // HALDOR_FIND_RECORD_SEARCH_H_
