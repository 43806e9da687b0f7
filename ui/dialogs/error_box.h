// ERR_MSG: the error box. A titled box with a drop shadow on rows 19-22
// holds the message and "** press any key to continue **"; two low tones
// sound and the box stays until a key is pressed.
#ifndef HALDOR_UI_DIALOGS_ERROR_BOX_H_
#define HALDOR_UI_DIALOGS_ERROR_BOX_H_

#include <optional>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

struct ErrorBoxOptions {
  // Empty: "W/R" on a colour display, "W/N" otherwise.
  std::string_view box_color;
  // Absent: "+W/R" on a colour display, "+W/N" otherwise.
  std::optional<std::string_view> text_color;
  // The tones of 60 Hz and 40 Hz, three ticks each.
  bool sound = true;
};

// ERR_MSG(message [, box colour [, text colour [, sound]]]): opens
// SHADOWBOX(19, w, 22, 79 - w, 3, "ERROR") in the box colour, w being
// INT(74 - max(length, 35)) / 2 (the screen takes integer parts), centres
// the message on row 20 and the prompt on row 21 in the text colour, sounds
// the tones, waits for any key and puts back the screen and the colour
// setting. A caller that passed the sound argument at all passes
// sound = false.
void ShowErrorBox(Runtime& rt, std::string_view message, const ErrorBoxOptions& options = {});

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_ERROR_BOX_H_
