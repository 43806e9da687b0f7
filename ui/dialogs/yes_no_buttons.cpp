/*
 * Draws a question box with two buttons and loops on the keyboard, repainting both buttons after
 * each key that does not end the dialog. The colour setting and cursor shape are saved before they
 * are changed and put back after the loop, so every way of answering must leave through `break`,
 * not return.
 */
#include "ui/dialogs/yes_no_buttons.h"

#include <algorithm>
#include <string>

#include "runtime/core/ascii_text.h"
#include "runtime/core/prompt_letter.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_math.h"
#include "ui/helpers/screen_text.h"
#include "ui/video/direct_video.h"
#include "ui/windows/centered_text.h"
#include "ui/windows/shadow_box.h"

namespace hal::ui {

namespace {

// The box takes four rows, so a top of 20 puts its last row at 23.
constexpr int kLastTop = 20;

// The key's character upper-cased, "" for keys that are no character.
std::string KeyLetter(int key) {
  // Larger codes must be dropped before the cast to char, which would otherwise turn 345 (256 +
  // 89) into "Y".
  if (key <= 0 || key > 255) return {};
  return std::string(1, AsciiUpper(static_cast<char>(key)));
}

}  // namespace

bool AskWithButtons(Runtime& rt, std::string_view question, const AskWithButtonsOptions& options) {
  Console& console = rt.console();
  ScreenBuffer& screen = console.screen();
  const int top = options.top ? std::min(*options.top, kLastTop) : kLastTop;
  const std::string yes_text = options.yes_text.empty() ? " YES " : std::string(options.yes_text);
  const std::string no_text = options.no_text.empty() ? " NO " : std::string(options.no_text);
  const std::string box_color = options.box_color.empty() ? "W+/RB" : std::string(options.box_color);
  const std::string option_color = options.option_color.empty() ? "W/RB, I" : std::string(options.option_color);
  bool answer = options.initial;

  const int cursor_top = CursorStartLine(screen);
  const int cursor_bot = CursorEndLine(screen);
  SetCursorLines(screen, 32, 0);

  const double o = static_cast<double>(yes_text.size() + no_text.size() + 3);
  // A question of 30 characters with the default texts gives o = 5 + 4 + 3 = 12 and b = 22, a box
  // over columns 22 to 57. The buttons then start at columns 34 and 42.
  const int b = IntPart((74 - std::max(static_cast<double>(question.size()), o)) / 2);

  const std::string previous = console.SetColor(box_color);
  const std::string handle = OpenShadowBox(rt, top, b, top + 3, 79 - b, 2);
  CenterOnScreen(console, top + 1, question);

  // A text without a letter (all blanks) answers to no key.
  const std::string yes_letter = PromptLetter(yes_text);
  const std::string no_letter = PromptLetter(no_text);
  const int yes_col = IntPart((80 - o) / 2);
  const int no_col = IntPart(static_cast<double>(yes_col) + static_cast<double>(yes_text.size()) + 3);

  for (;;) {
    // SayOnScreen writes in the current standard colour, so the setting is switched before each
    // button.
    console.SetColor(answer ? "I" : option_color);
    SayOnScreen(console, top + 2, yes_col, yes_text);
    console.SetColor(answer ? option_color : "I");
    SayOnScreen(console, top + 2, no_col, no_text);

    const int key = console.keyboard().Inkey(0);
    if (key == key::kEsc) {
      answer = false;
      break;
    }
    if (key == key::kEnter) break;
    if (key == key::kRight || key == key::kLeft) {
      answer = !answer;
      continue;
    }
    const std::string letter = KeyLetter(key);
    // An empty letter would equal the empty letter of an all-blank button text and answer by
    // mistake.
    if (letter.empty()) continue;
    // Tested before the no letter, so yes wins when both are the same.
    if (letter == yes_letter) {
      answer = true;
      break;
    }
    if (letter == no_letter) {
      answer = false;
      break;
    }
  }

  RestoreColor(console, previous);
  CloseShadowBox(rt, handle);
  SetCursorLines(screen, cursor_top, cursor_bot);
  return answer;
}

}  // namespace hal::ui
