// What a screen changes of the console while it runs, put back however it
// ends: the screen's cells, the colour setting, the cursor (where it is,
// whether it shows and its shape), the insert mode and SET KEY bindings.
#ifndef HALDOR_RUNTIME_SCREEN_SCREEN_STATE_GUARD_H_
#define HALDOR_RUNTIME_SCREEN_SCREEN_STATE_GUARD_H_

#include <string>
#include <vector>

#include "runtime/screen/keyboard.h"

namespace hal {

class Runtime;

// The parts of the console's state a ScreenStateGuard keeps, combined with
// |; a screen names those it changes and leaves the rest as it finds them.
enum ScreenPart : unsigned {
  kScreenImage = 1u << 0,     // the characters and colours of all 25 rows
  kScreenColor = 1u << 1,     // the pairs SETCOLOR() named, put back as SETCOLOR(saved) does
  kCursorPosition = 1u << 2,  // the cursor's row and column
  kCursorOn = 1u << 3,        // SET CURSOR
  kCursorShape = 1u << 4,     // the cursor's scan lines (hidden or not)
  kInsertMode = 1u << 5,      // SET INSERT
  kAllScreenParts = (1u << 6) - 1,
};

class ScreenStateGuard {
 public:
  // Notes the parts of the console's state named in `parts` (ScreenPart
  // values) and the SET KEY bindings of `hot_keys`.
  explicit ScreenStateGuard(Runtime& rt, unsigned parts = kAllScreenParts, std::vector<int> hot_keys = {});

  // Puts the noted parts back: a key that had no binding loses the one it
  // got meanwhile. Runs on every way out of the screen, also when an
  // exception passes through; nothing it does throws but a failing
  // allocation.
  ~ScreenStateGuard();

  ScreenStateGuard(const ScreenStateGuard&) = delete;
  ScreenStateGuard& operator=(const ScreenStateGuard&) = delete;

 private:
  bool Keeps(ScreenPart part) const { return (parts_ & part) != 0; }

  Runtime& rt_;
  unsigned parts_;
  std::string image_;
  std::string color_;
  int row_ = 0;
  int col_ = 0;
  bool cursor_on_ = true;
  int cursor_start_ = 0;
  int cursor_end_ = 0;
  bool insert_ = false;
  std::vector<std::pair<int, HotKeyHandler>> bindings_;  // an empty handler: the key was free
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_SCREEN_STATE_GUARD_H_
