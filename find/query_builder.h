// QUERY: the ad-hoc query builder. The user builds, step by step from
// menus, a condition on the records of the table in the current work area,
// counts the records it matches, shows and edits it as text, saves and
// restores it (saved_queries.h) and steps through its matches
// (match_viewer.h). The condition is kept in the public variable QUERY_EXP,
// which lists, labels and form letters read to choose the records they
// print (query_condition.h is how they test it).
#ifndef HALDOR_FIND_QUERY_BUILDER_H_
#define HALDOR_FIND_QUERY_BUILDER_H_

#include <functional>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;

// The variable that holds the current query; "" when none is active.
inline constexpr std::string_view kQueryVariable = "QUERY_EXP";

// QUERY_EXP's text; "" when it is not defined or not a text.
std::string CurrentQuery(Runtime& rt);
// Sets QUERY_EXP (creating it as a public when it does not exist yet).
void SetCurrentQuery(Runtime& rt, std::string_view query);

// QUERY's arguments: three parallel arrays of field names (or
// expressions), descriptions and type letters; when any of them is not an
// array the table's own fields are offered. The caption is taken and not
// shown.
struct QueryBuilderArgs {
  Value names;
  Value descriptions;
  Value types;
  std::string caption;
};

// What the builder calls on other modules.
struct QueryBuilderHooks {
  // Draws the current record on the contact record screen (X_SAY1, X_SAY2,
  // X_SAY3, CHKDLT). Give it only when the builder runs on the contact
  // table; without it the match viewer lists the record's fields.
  std::function<void(Runtime& rt)> show_contact;
};

// QUERY(names, descriptions, types, caption) on the current work area;
// returns QUERY_EXP. Switches exact string comparison on, and leaves it on
// (and insert mode on after Edit); the work area, its controlling index and
// record, the screen and the colour setting are as before on return.
// Returns QUERY_EXP at once when no table is open in the current area.
std::string BuildQuery(Runtime& rt, const QueryBuilderArgs& args, const QueryBuilderHooks& hooks = {});

}  // namespace hal

#endif  // HALDOR_FIND_QUERY_BUILDER_H_
