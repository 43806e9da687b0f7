/*
 * Runs a one-line editor as a key loop: each pass redraws the buffer, places the cursor, waits for
 * a key and applies it. After every key the buffer is again exactly `width` characters long and
 * `pos` lies between 0 and width - 1, which the edits rely on when they index it. Enter copies the
 * buffer and Esc leaves the result empty; both go through the same clean-up.
 */
#include "find/search_line.h"

#include <algorithm>
#include <string_view>

#include "find/lookup_list.h"
#include "runtime/core/ascii_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/video/direct_video.h"
#include "ui/windows/popup_window.h"

namespace hal {
namespace {

bool Searchable(int key) {
  // The range test must precede the cast: a key code of 321 would otherwise shrink to 65 and pass
  // as "A".
  if (key < 1 || key > 255) return false;
  static constexpr std::string_view kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789. ";
  const char upper = AsciiUpper(static_cast<char>(key));
  return kAllowed.find(upper) != std::string_view::npos;
}

}  // namespace

std::string ReadSearchLine(Runtime& rt, const LookupList& list) {
  Console& console = rt.console();
  const std::string box = ui::OpenPopup(rt, list.bottom - 1, list.left - 1, list.bottom + 1, list.right + 1,
                                        ui::ToolkitColor(rt, ui::kPopupColor));
  console.Say(list.bottom - 1, list.left, "[Search for:]");
  // With left 10 and right 40 the line has 29 characters. At least one is kept so that position 0
  // exists even in a very narrow list.
  const int width = std::max(1, list.right - list.left - 1);
  std::string line(static_cast<size_t>(width), ' ');
  int pos = 0;
  bool inserting = false;
  std::string result;
  console.SetCursorOn(true);
  for (;;) {
    ui::WriteCells(console.screen(), list.bottom, list.left, line, list.enhanced);
    console.SetPosition(list.bottom, list.left + pos);
    const int pressed = console.keyboard().Inkey(0);
    if (pressed == key::kEnter) {
      result = line;
      break;
    }
    if (pressed == key::kEsc) break;
    if (Searchable(pressed)) {
      const char ch = static_cast<char>(pressed);
      if (inserting) {
        line.insert(line.begin() + pos, ch);
        // Drops the character pushed past the end: at width 5, inserting "X" at position 1 of
        // "ABCDE" leaves "AXBCD".
        line.resize(static_cast<size_t>(width));
      } else {
        line[static_cast<size_t>(pos)] = ch;
      }
      // On the last position the cursor stays put, so further typing in overwrite mode replaces
      // that same character.
      pos = std::min(pos + 1, width - 1);
    } else if (pressed == key::kBackspace) {
      if (pos > 0) {
        line.erase(static_cast<size_t>(pos - 1), 1);
        // The blank makes up for the erased character and keeps the width; Del does the same.
        line += ' ';
        --pos;
      }
    } else if (pressed == key::kIns) {
      inserting = !inserting;
    } else if (pressed == key::kLeft) {
      pos = std::max(0, pos - 1);
    } else if (pressed == key::kRight) {
      pos = std::min(width - 1, pos + 1);
    } else if (pressed == key::kDel) {
      line.erase(static_cast<size_t>(pos), 1);
      line += ' ';
    }
  }
  console.SetCursorOn(false);
  ui::ClosePopup(rt, box);
  return result;
}

}  // namespace hal
