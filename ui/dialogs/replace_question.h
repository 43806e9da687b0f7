// The one question every module asks before it writes a text file the user
// named: whether an existing file may be replaced. The program's own data
// files are never given up for that.
#ifndef HALDOR_UI_DIALOGS_REPLACE_QUESTION_H_
#define HALDOR_UI_DIALOGS_REPLACE_QUESTION_H_

#include <span>
#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

enum class ReplaceAnswer {
  kWrite,     // the file does not exist, or the user agreed to replace it
  kDeclined,  // the file exists and the user said no
  kRefused,   // a file of the program: the user was told, nothing asked
};

struct ReplaceQuestion {
  // The question asked (MESSYN) when the file exists; empty: "File " + the
  // name as given + " exists, and will be overwritten. Continue ?".
  std::string_view question;
  // Further files that must not be replaced, such as the label file in use.
  std::span<const std::string> files_in_use;
};

// True when `name` is one of the program's own files, in any letter case
// and in any directory: NAME.DBF, NAME.DBT, STATE.DBF, TODO.DBF, APPT.DBF,
// QUERIES.DBF, PLIST.DBF, FORM.DBF and their memo files (.DBT), every index
// (.NTX), or one of `files_in_use`; also when it is the same file as one of
// these in the current directory under another name (a link).
bool IsProgramFile(std::string_view name, std::span<const std::string> files_in_use = {});

// Asks before `name` (as the user typed it; surrounding blanks ignored for
// the checks) is written. A program file is refused with a message ("NAME
// is a file of this program and cannot be overwritten") whether it exists
// or not; an existing file asks the question; otherwise the answer is
// kWrite without a question.
ReplaceAnswer AskReplaceFile(Runtime& rt, std::string_view name, const ReplaceQuestion& options = {});

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_REPLACE_QUESTION_H_
