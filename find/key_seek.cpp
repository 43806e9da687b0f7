/*
 * Runs the prompt loop of a key search on the current work area. The controlling index key chooses
 * the prompt and is also the expression listed when the entry is left empty. The loop ends on Esc,
 * after the lookup list, or on a match; a failed search shows a message and asks again.
 */
#include "find/key_seek.h"

#include <array>

#include "find/lookup_list_dialog.h"
#include "runtime/core/ascii_text.h"
#include "runtime/lang/value.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"

namespace hal {
namespace {

constexpr size_t kEntryWidth = 40;

struct KeyPrompt {
  std::string_view key;
  std::string_view prompt;
};

// Keys are held in lower case without blanks, the form Normalized() produces; an entry spelled
// otherwise would never match.
constexpr std::array<KeyPrompt, 3> kKeyPrompts = {{
    {"upper(last)+upper(first)+upper(mi)", "Last Name to seek (ENTER for Lookup Table - ESC quits): "},
    {"upper(company)+upper(last)+upper(first)", "Company Name to seek (ENTER for Lookup Table - ESC quits): "},
    {"upper(acct)", "Account Number to seek (ENTER for Lookup Table - ESC quits): "},
}};

// A key text in a form that compares equal however it was spaced or cased.
std::string Normalized(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += AsciiLower(c);
  }
  return out;
}

}  // namespace

std::string KeySeekPrompt(std::string_view key_text) {
  const std::string key = Normalized(key_text);
  for (const KeyPrompt& p : kKeyPrompts) {
    if (key == p.key) return std::string(p.prompt);
  }
  return "Key to seek (ENTER for Lookup Table - ESC quits): ";
}

void KeySeek(Runtime& rt) {
  WorkArea& area = rt.work_areas().current();
  const std::string key = area.indexes().IndexKey(0);
  const std::string prompt = KeySeekPrompt(key);
  // Declared outside the loop so that a failed entry is still there when the prompt returns.
  Value entry = Value::Chars(std::string(kEntryWidth, ' '));
  Keyboard& keyboard = rt.console().keyboard();
  area.GoTop();
  for (;;) {
    const ui::PopupFormField field{prompt, entry, "@!"};
    if (!ui::RunPopupForm(rt, true, std::span<const ui::PopupFormField>(&field, 1))) {
      keyboard.ClearQueue();
      return;
    }
    std::string wanted = entry.is_text() ? entry.text() : std::string();
    wanted = std::string(TrimTrailingBlanks(wanted));
    if (wanted.empty()) {
      LookupListOptions list;
      // Without a controlling index there is no key to list, so the record numbers are shown
      // instead.
      list.expression = key.empty() ? "RECNO()" : key;
      list.title = std::string(kKeyLookupTitle);
      RunLookupList(rt, list);
      keyboard.ClearQueue();
      return;
    }
    // With EXACT off a beginning is enough: "SMI" finds a key starting with "SMITH".
    rt.switches().exact = false;
    if (!key.empty() && area.cursor().Seek(Value::Chars(wanted))) return;
    // With no index nothing can be sought, so the pointer is moved past the last record, to end of
    // file, where a failed search also leaves it.
    if (key.empty()) area.Goto(area.LastRec() + 1);
    ui::ShowMessage(rt, {"No records found.", "Press a key..."});
  }
}

}  // namespace hal
