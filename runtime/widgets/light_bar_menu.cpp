/*
 * Runs a one-shot menu: the pending prompts are moved out of the console, drawn once in the
 * standard colour, and a key loop then moves a zero-based highlight until a choice is made. Each
 * pass highlights the current item before it waits for a key; the old item is redrawn plain only
 * when the highlight moves. The one-based result goes both to the variable and to the caller.
 */
#include "runtime/widgets/light_bar_menu.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"

namespace hal {

namespace {

// The first character of an item that is not a blank.
unsigned char Hotkey(const std::string& text) {
  for (char c : text) {
    if (c != ' ') return static_cast<unsigned char>(AsciiUpper(c));
  }
  // A blank or empty text gives 0, which no typed key matches because MenuTo compares only keys
  // above 32.
  return 0;
}

}  // namespace

LightBarMenu::LightBarMenu(Runtime& rt) : rt_(rt) {}

int LightBarMenu::MenuTo(std::string_view variable) {
  Console& console = rt_.console();
  std::vector<MenuPrompt> items = std::move(console.prompts());
  // A moved-from vector has no guaranteed content, so it is cleared explicitly; otherwise old
  // prompts could turn up in the next menu.
  console.prompts().clear();
  const int n = static_cast<int>(items.size());
  if (n == 0) {
    rt_.memvars().Assign(variable, Value::Number(0));
    return 0;
  }
  ScreenBuffer& screen = console.screen();
  const ColorSetting& colors = console.colors();
  const bool has_messages =
      std::any_of(items.begin(), items.end(), [](const MenuPrompt& item) { return !item.message.empty(); });
  int current = 0;
  if (const Value* v = rt_.memvars().Find(variable); v != nullptr && v->is_number()) {
    int start = static_cast<int>(v->number());
    if (start >= 1 && start <= n) current = start - 1;
  }
  for (const MenuPrompt& item : items) screen.PutText(item.row, item.col, item.text, colors.standard());

  auto show = [&](int index, bool highlight) {
    const MenuPrompt& item = items[index];
    screen.PutText(item.row, item.col, item.text, highlight ? colors.enhanced() : colors.standard());
    if (!highlight) return;
    screen.SetCursor(item.row, item.col);
    int row = console.message_row();
    if (has_messages && row >= 0 && row < ScreenBuffer::kRows) {
      // The whole row is blanked first so that a short message leaves no tail of a longer one.
      screen.Fill(row, 0, row, ScreenBuffer::kCols - 1, ' ', colors.standard());
      int len = static_cast<int>(item.message.size());
      int col = console.message_center() ? (ScreenBuffer::kCols - len) / 2 : 0;
      screen.PutText(row, col < 0 ? 0 : col, item.message, colors.standard());
    }
  };

  // Here -1 means undecided, since 0 is already the result for Esc.
  int chosen = -1;
  while (chosen < 0) {
    show(current, true);
    int k = console.keyboard().WaitKey();
    int next = current;
    switch (k) {
      case key::kEsc: chosen = 0; continue;
      case key::kEnter: chosen = current + 1; continue;
      case key::kRight:
      case key::kDown:
        next = current + 1;
        if (next >= n) next = rt_.switches().wrap ? 0 : n - 1;
        break;
      case key::kLeft:
      case key::kUp:
        next = current - 1;
        if (next < 0) next = rt_.switches().wrap ? n - 1 : 0;
        break;
      case key::kHome: next = 0; break;
      case key::kEnd: next = n - 1; break;
      default:
        if (k > 32 && k < 256) {
          unsigned char want = static_cast<unsigned char>(AsciiUpper(static_cast<char>(k)));
          for (int j = 0; j < n; ++j) {
            if (Hotkey(items[j].text) == want) {
              next = j;
              // Setting both values matters: next takes the highlight off the old item below, and
              // chosen ends the loop.
              chosen = j + 1;
              break;
            }
          }
        }
        break;
    }
    if (next != current) {
      show(current, false);
      current = next;
    }
  }
  // A hotkey choice leaves the loop before the highlight is drawn at its top, so the chosen item
  // is highlighted here.
  if (chosen > 0) show(chosen - 1, true);
  rt_.memvars().Assign(variable, Value::Number(chosen));
  return chosen;
}

}  // namespace hal
