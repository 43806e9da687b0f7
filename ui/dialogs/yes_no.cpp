/*
 * Asks a question in a shadowed box and waits for a Y or N key, without using the prompt menu. The
 * box is sized around the text including its key hint, and the colour setting found on entry is
 * kept until the box has gone and then restored.
 */
#include "ui/dialogs/yes_no.h"

#include <algorithm>
#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_math.h"
#include "ui/windows/centered_text.h"
#include "ui/windows/shadow_box.h"

namespace hal::ui {

namespace {

constexpr std::string_view kAsk = "? Y/N ";

}  // namespace

bool AskYesNo(Runtime& rt, std::string_view question, const AskYesNoOptions& options) {
  Console& console = rt.console();
  const bool two_lines = !options.second_line.empty();
  const int top = two_lines ? 19 : 20;

  std::string first(question);
  std::string second;
  double twice_margin = 0;
  if (two_lines) {
    second = std::string(options.second_line) + std::string(kAsk);
    twice_margin = IntPart(74 - static_cast<double>(std::max(first.size(), second.size())));
  } else {
    first += kAsk;
    // The margin is kept doubled so that both sides come from one number. A 20-character question
    // becomes 26 with the hint, giving 48 and columns 24 to 55. The lower limit of 0 makes a
    // question too long for this use columns 0 to 79.
    twice_margin = IntPart(std::max(74 - static_cast<double>(first.size()), 0.0));
  }
  const int left = IntPart(twice_margin / 2);
  const int right = IntPart(79 - twice_margin / 2);

  const std::string box_color = !options.box_color.empty() ? std::string(options.box_color)
                                : console.IsColor()        ? std::string("W/RB")
                                                           : std::string("W/N");
  const std::string text_color = options.text_color ? std::string(*options.text_color) : "+" + box_color;

  // The box is drawn in its own colour before switching to the text colour; the setting returned
  // here is the caller's.
  const std::string previous = console.SetColor(box_color);
  const std::string handle = OpenShadowBox(rt, top, left, 22, right, 3);
  console.SetColor(text_color);
  if (two_lines) {
    CenterOnScreen(console, 20, first);
    CenterOnScreen(console, 21, second);
  } else {
    CenterOnScreen(console, 21, first);
  }

  // Starting from 0, which is no answer, makes the loop read at least one key; others are
  // discarded until one of the four arrives.
  int key = 0;
  while (key != 'Y' && key != 'y' && key != 'N' && key != 'n') key = console.keyboard().Inkey(0);

  CloseShadowBox(rt, handle);
  RestoreColor(console, previous);
  return key == 'Y' || key == 'y';
}

}  // namespace hal::ui
