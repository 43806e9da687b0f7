/*
 * Lets the user choose one element of an array in a pop-up and returns its number. PickFromArray
 * collects the first letters of the items, fits the window to their count and hands the list to
 * AChoice, which calls back into ArrayPickKeyHandler. The handler steers the list in two ways, by
 * the code it returns and by the keys it queues on the console's keyboard.
 */
#include "ui/dialogs/array_pick.h"

#include <algorithm>

#include "runtime/core/ascii_text.h"
#include "runtime/lang/array_measures.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/widgets/pick_list_call.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

// The array an MCHOICE call means: the value itself, or the variable it names.
Value ItemArray(Runtime& rt, const Value& items) {
  if (items.is_array()) return items;
  if (items.is_text()) {
    if (const Value* named = rt.memvars().Find(items.text()); named != nullptr && named->is_array()) return *named;
  }
  return Value();
}

}  // namespace

int ArrayPickKeyHandler(Runtime& rt, const PickLetters& letters, PickMode mode) {
  Keyboard& keyboard = rt.console().keyboard();
  if (mode == PickMode::kException) {
    const int key = keyboard.last_key();
    if (key == key::kEnter) return kPickSelect;
    if (key == key::kEsc) return kPickAbort;
    if (key >= 2 && key <= 127) {
      const char upper = AsciiUpper(static_cast<char>(key));
      if (letters.first_letters.find(upper) != std::string::npos) {
        keyboard.StuffKey(letters.pick_on_letter ? key::kEnter : key::kRight);
        return kPickGoto;
      }
    }
  }
  if (mode == PickMode::kTopHit) keyboard.StuffKey(key::kCtrlPgDn);
  if (mode == PickMode::kBottomHit) keyboard.StuffKey(key::kCtrlPgUp);
  return kPickContinue;
}

int PickFromArray(Runtime& rt, const Value& items, int top, int left, int bottom, int right,
                  const PickFromArrayOptions& options) {
  StartToolkit(rt);
  Console& console = rt.console();
  console.SetCursorOn(false);
  const Value array = ItemArray(rt, items);
  const size_t count = FilledCount(array);

  std::string title;
  if (options.title) {
    title = std::string(*options.title);
    const long room = static_cast<long>(right) - left - 1;
    // With left = 10 and right = 30 there is room for 19 characters. A very narrow window gives a
    // negative room, which is raised to 0 before the cast to an unsigned size.
    if (static_cast<long>(title.size()) > room) title.resize(static_cast<size_t>(std::max(room, 0L)));
  }
  if (count == 0) return 0;

  PickLetters letters;
  letters.pick_on_letter = options.pick_on_letter;
  for (size_t k = 1; k <= count && k <= array.array().size(); ++k) {
    const Value& item = array.array().at(k);
    if (item.is_text() && !item.text().empty()) {
      // Items that are not text or are empty add no letter, so a position in this string need not
      // match an item number; the handler only tests whether a letter occurs.
      letters.first_letters += AsciiUpper(item.text()[0]);
    }
  }

  // Three items with top = 5 give a bottom of 9 at most: rows 6 to 8 hold the items and row 9 the
  // border.
  const long short_bottom = static_cast<long>(count) + top + 1;
  bottom = static_cast<int>(std::min<long>(bottom, short_bottom));
  const std::optional<std::string> color = ToolkitColor(rt, kPopupColor);
  const std::string handle = OpenPopup(rt, top, left, bottom, right, color);
  if (options.title) SayOnScreen(console, top, left + 1, title);
  const int choice = AChoice(
      rt, top + 1, left + 1, bottom - 1, right - 1, array, Value(),
      [&letters](Runtime& r, PickMode mode, int, int) { return ArrayPickKeyHandler(r, letters, mode); }, 0, 0);
  ClosePopup(rt, handle);
  console.SetCursorOn(true);
  return choice;
}

}  // namespace hal::ui
