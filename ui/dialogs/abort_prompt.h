// ABORT: after an entry was left with Esc, asks whether to abandon it.
#ifndef HALDOR_UI_DIALOGS_ABORT_PROMPT_H_
#define HALDOR_UI_DIALOGS_ABORT_PROMPT_H_

#include <optional>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

struct AbandonPromptRect {
  int top = 9;
  int left = 29;
  int bottom = 13;
  int right = 51;
};

// ABORT([colour [, top, left, bottom, right]]): when LASTKEY() is not Esc
// returns false at once, showing nothing. Otherwise opens MAKEBOX over the
// rectangle (rows 9-13, columns 29-51 when none is given) in `color`
// (C_POPMENU when absent) and offers "Abort" and "Don't Abort" as a
// light-bar menu: in the default window at (11, 31) and (11, 39), in a given
// one at (top+1, left+2) and two columns after the first. Esc shows the menu
// again; only a choice leaves. Closes the window and returns whether
// "Abort" was chosen.
bool ConfirmAbandon(Runtime& rt, std::optional<std::string_view> color = std::nullopt,
                    std::optional<AbandonPromptRect> rect = std::nullopt);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_ABORT_PROMPT_H_
