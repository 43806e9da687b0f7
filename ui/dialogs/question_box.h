// MESSYN: a question in a pop-up window with two light-bar prompts under
// it ("YES" and "NO" unless others are given).
#ifndef HALDOR_UI_DIALOGS_QUESTION_BOX_H_
#define HALDOR_UI_DIALOGS_QUESTION_BOX_H_

#include <optional>
#include <span>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

struct AskQuestionOptions {
  std::string_view first_prompt = "YES";
  std::string_view second_prompt = "NO";
  // Absent: row 10, and column INT(35 - length of question / 2).
  std::optional<int> top;
  std::optional<int> left;
};

// MESSYN: with width the larger of 2 + length of question + 2 and 2 +
// prompt 1 + 2 + prompt 2 + 2, opens MAKEBOX(top, left, top + 3, left +
// width, C_POPCOL), writes the question at (top+1, left+1) and the prompts on
// row top+2, the first at left + INT((width - p + 4) / 2) (p the prompts'
// span), the second two columns after it; runs the light-bar menu. Returns
// true when the first prompt is chosen, false for the second or Esc. The
// cursor is on afterwards.
bool AskQuestion(Runtime& rt, std::string_view question, const AskQuestionOptions& options = {});

// MESSYN as a call passes its arguments, in either order:
//   question [, prompt 1, prompt 2 [, top, left]]
//   question, top, left [, prompt 1, prompt 2]
// which one is told by the type of the second argument, and only when more
// than two are passed (a lone second argument is ignored). Arguments of
// another type than their place wants keep the default. Returns .T. or
// .F.; "" at once when no argument is passed.
Value AskQuestion(Runtime& rt, std::span<const Value> args);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_QUESTION_BOX_H_
