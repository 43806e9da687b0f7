// The program's word to the user about data it cannot trust or could not
// write: what the table engine found, what that means for the user now, and
// the command that mends it.
#ifndef HALDOR_APP_DAMAGE_NOTICE_H_
#define HALDOR_APP_DAMAGE_NOTICE_H_

#include <string_view>

namespace hal {

class Runtime;

// The last line of every message about damaged data.
inline constexpr std::string_view kRepairAdvice = "To repair it, leave the program and run: haldor repair";
// What a table open for reading only because of damage means for the user.
inline constexpr std::string_view kReadOnlyConsequence =
    "It is open for reading only: nothing can be added or changed until it is repaired.";

// A message box (MSG) with `what` (a sentence from the table engine, wrapped
// to the box) and `consequence` under it, waiting for a key. With
// `advise_repair` kRepairAdvice closes it.
void ShowDataMessage(Runtime& rt, std::string_view what, std::string_view consequence, bool advise_repair);

// When the table open in work area `area` is damaged (open for reading
// only), says so with ShowDataMessage(); nothing when it is sound. True
// when it said so.
bool ReportTableDamage(Runtime& rt, int area);

}  // namespace hal

#endif  // HALDOR_APP_DAMAGE_NOTICE_H_
