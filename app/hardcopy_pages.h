// The pages of a record or memo hardcopy: the lines printed and where the
// form feeds fall. Nothing here touches the screen or the printer itself.
#ifndef HALDOR_APP_HARDCOPY_PAGES_H_
#define HALDOR_APP_HARDCOPY_PAGES_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/lang/value.h"

namespace hal {

class PrintJob;

// Lines on a hardcopy page; the memo heading does not count.
inline constexpr int kHardcopyPageLines = 56;
// The width memo lines are wrapped at.
inline constexpr int kHardcopyMemoWidth = 79;

// One field as the record hardcopy prints it.
struct HardcopyField {
  std::string label;    // its DESX entry
  std::string type;     // its TYPX entry: "C", "M", "D", ...
  std::string picture;  // its DE_PICS entry; "" for the ordinary form
  Value value;          // its value in the current record
};

// The record hardcopy's lines: each field's label padded with blanks or cut
// to `label_width`, ": ", then "(memo)" for a memo field, a character
// value cut to 79 - label_width + 2 characters, or any other value through
// its picture (a date in its ordinary form, MM/DD/YY).
std::vector<std::string> RecordHardcopyLines(std::span<const HardcopyField> fields, int label_width);

// The four lines before a memo: one blank, "     ATTACHED MEMO FOR: " + the
// first name without trailing blanks + " " + the last name as stored +
// "     ACCOUNT #: " + the account number, and two more of one blank.
std::vector<std::string> MemoHeadingLines(std::string_view first, std::string_view last, std::string_view account);

// The memo's lines at kHardcopyMemoWidth, each padded to it (MEMOLINE).
std::vector<std::string> MemoHardcopyLines(std::string_view memo);

// Prints `heading`, then `lines` with a form feed after every
// kHardcopyPageLines-th line and a last one unless the count just reached
// a multiple of it. Stops when the job does.
void PrintHardcopyPages(PrintJob& job, std::span<const std::string> heading, std::span<const std::string> lines);

}  // namespace hal

#endif  // HALDOR_APP_HARDCOPY_PAGES_H_
