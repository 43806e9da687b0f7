/*
 * Turns a key code into a navigation word; the views refer to constants, so callers may keep them.
 */
#include "ui/input/navigation_key.h"

#include "runtime/screen/key_codes.h"

namespace hal::ui {

std::string_view NavigationForKey(int key) {
  switch (key) {
    case key::kUp:
    case key::kPgUp: return kNavBackward;
    case key::kEsc: return kNavEscape;
    case key::kCtrlW: return kNavSave;
    default: return kNavForward;
  }
}

}  // namespace hal::ui
