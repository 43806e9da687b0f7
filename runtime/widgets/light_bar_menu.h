// MENU TO: the light-bar menu over the prompts declared with
// @ r, c PROMPT text MESSAGE msg.
//
// The items are shown in the standard colour, the current one in the
// enhanced colour, and its message on the message row (SET MESSAGE TO,
// centred when asked). A menu none of whose items has a message leaves the
// message row alone: it may hold part of the screen the menu is shown over
// (a frame, a legend). Arrows move (wrapping at the ends under SET WRAP ON),
// Home and End go to the first and last item, Enter chooses, the first
// letter of an item chooses it at once (without regard to case, the first
// item in order that begins with it), Esc gives 0.
#ifndef HALDOR_RUNTIME_WIDGETS_LIGHT_BAR_MENU_H_
#define HALDOR_RUNTIME_WIDGETS_LIGHT_BAR_MENU_H_

#include <string_view>

namespace hal {

class Runtime;

class LightBarMenu {
 public:
  explicit LightBarMenu(Runtime& rt);
  LightBarMenu(const LightBarMenu&) = delete;
  LightBarMenu& operator=(const LightBarMenu&) = delete;

  // MENU TO variable: runs the menu over the pending prompts (which it
  // takes), stores the chosen item's number (1-based, 0 for Esc) into the
  // variable and returns it. The highlight starts on the item the variable
  // names when it holds a number in range, else on the first. With no
  // prompts it stores and returns 0.
  int MenuTo(std::string_view variable);

 private:
  Runtime& rt_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_WIDGETS_LIGHT_BAR_MENU_H_
