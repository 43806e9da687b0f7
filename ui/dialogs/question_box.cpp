/*
 * Asks a question with two prompts in a pop-up window and reports whether the first was picked.
 * The argument overload works out which of two argument orders was used, fills the options and
 * calls the typed overload, which does the layout and runs the menu. A place or prompt left unset
 * falls back to its default there or in the options' initial values.
 */
#include "ui/dialogs/question_box.h"

#include <algorithm>
#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/helpers/screen_math.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

constexpr int kDefaultTop = 10;

// An empty result stands for both a missing argument and one of the wrong type, so the caller
// treats them alike.
std::optional<int> NumberArgument(std::span<const Value> args, size_t index) {
  if (index >= args.size() || !args[index].is_number()) return std::nullopt;
  return IntPart(args[index].number());
}

std::optional<std::string_view> TextArgument(std::span<const Value> args, size_t index) {
  if (index >= args.size() || !args[index].is_text()) return std::nullopt;
  return std::string_view(args[index].text());
}

}  // namespace

bool AskQuestion(Runtime& rt, std::string_view question, const AskQuestionOptions& options) {
  StartToolkit(rt);
  Console& console = rt.console();
  console.SetCursorOn(false);

  const double first_len = static_cast<double>(options.first_prompt.size());
  const double second_len = static_cast<double>(options.second_prompt.size());
  const int top = options.top.value_or(kDefaultTop);
  const int left = options.left ? *options.left : IntPart(35 - static_cast<double>(question.size()) / 2);
  // A question of 20 characters with YES and NO gives p = 11, m = 24, left 25 and right 49. The
  // prompts then start at c1 = 25 + INT(17 / 2) = 33 and c2 = 33 + 3 + 2 = 38.
  const double p = 2 + first_len + 2 + second_len + 2;
  const double m = 2 + static_cast<double>(question.size()) + 2;
  const double width = std::max(p, m);
  const int bottom = top + 3;
  const int right = IntPart(left + width);
  const int c1 = IntPart(left + IntPart((width - p + 4) / 2));
  const int c2 = IntPart(c1 + first_len + 2);

  const std::optional<std::string> color = ToolkitColor(rt, kPopupColor);
  const std::string handle = OpenPopup(rt, top, left, bottom, right, color);
  SayOnScreen(console, top + 1, left + 1, question);
  // The order of these two calls numbers the prompts, and the test for 1 below relies on it.
  AddPrompt(rt, top + 2, c1, options.first_prompt);
  AddPrompt(rt, top + 2, c2, options.second_prompt);
  const bool yes = RunPromptMenu(rt, "MESSYN") == 1;
  ClosePopup(rt, handle);
  console.SetCursorOn(true);
  return yes;
}

Value AskQuestion(Runtime& rt, std::span<const Value> args) {
  StartToolkit(rt);
  if (args.empty()) return Value::Chars("");
  const std::string_view question = args[0].is_text() ? std::string_view(args[0].text()) : std::string_view();
  AskQuestionOptions options;
  if (args.size() > 2) {
    // The second argument's type tells the order; the pair after the first
    // two counts only when all five arguments are there.
    const bool prompts_first = args[1].is_text();
    // For a question followed by 5, 10, "A", "B" the corner is at 1 and the prompts at 3; with
    // texts second the two places swap.
    const size_t prompts_at = prompts_first ? 1 : 3;
    const size_t corner_at = prompts_first ? 3 : 1;
    const bool all_five = args.size() >= 5;
    // The pair next to the question is always read, the later one only when complete: a question,
    // 5, 10, "A" sets the corner and drops "A".
    if (prompts_first || all_five) {
      if (auto first = TextArgument(args, prompts_at)) options.first_prompt = *first;
      if (auto second = TextArgument(args, prompts_at + 1)) options.second_prompt = *second;
    }
    if (!prompts_first || all_five) {
      options.top = NumberArgument(args, corner_at);
      options.left = NumberArgument(args, corner_at + 1);
    }
  }
  return Value::Logical(AskQuestion(rt, question, options));
}

}  // namespace hal::ui
