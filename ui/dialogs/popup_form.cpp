/*
 * Edits a handful of prompted values as one form in a pop-up box. The argument overload turns a
 * flat list into fields and an optional place, then calls the field overload, which sizes the box,
 * copies the values into private variables, reads them by name and copies the results back. The
 * caller's GETs are set aside and the variable frame opened before any GET is declared; both are
 * undone on return, after the box has closed.
 */
#include "ui/dialogs/popup_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/forms/form_reader.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "ui/dialogs/pending_gets_aside.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

constexpr int kMinWidth = 4;

int Length(std::string_view text) { return static_cast<int>(std::min<size_t>(text.size(), 1000)); }

// A prompt of 10 and a value of 5 need 10 + 2 = 12 columns with the field below, or 10 + 5 + 4 =
// 19 beside it: two between prompt and field and one blank at each edge.
int BoxWidth(bool below, std::span<const PopupFormField> fields) {
  int width = kMinWidth;
  for (const PopupFormField& f : fields) {
    const int prompt = Length(f.prompt);
    const int value = static_cast<int>(std::min<size_t>(ValueTextLength(f.variable), 1000));
    width = std::max(width, below ? std::max(prompt, value) + 2 : prompt + value + 4);
  }
  return std::min(width, kPopupFormMaxWidth);
}

}  // namespace

bool RunPopupForm(Runtime& rt, bool below, std::span<const PopupFormField> fields,
                  std::optional<PopupFormPosition> position) {
  fields = fields.first(std::min(fields.size(), kPopupFormMaxFields));
  const int n = static_cast<int>(fields.size());
  const int width = BoxWidth(below, fields);
  // Three fields below their prompts give top 8 and bottom 15, with rows 9 to 14 in use; beside
  // them, top 9 and bottom 13.
  int top = below ? (24 - 2 * n) / 2 - 1 : (24 - n) / 2 - 1;
  int left = (79 - width) / 2 + 1;
  if (position) {
    top = position->top;
    left = position->left;
  }
  const int right = left + width + 1;
  const int bottom = below ? top + 2 * n + 1 : top + n + 1;

  Console& console = rt.console();
  PendingGetsAside aside(console);
  // The form edits private copies named for the box; what they hold when
  // the form ends goes back into the caller's variables.
  MemvarStore::Frame frame(rt.memvars(), "POPREAD");
  std::vector<std::string> names;
  // GETs reach their variables by name, so each value gets a numbered private one, POPREAD1
  // onwards.
  for (int k = 0; k < n; ++k) {
    names.push_back("POPREAD" + std::to_string(k + 1));
    rt.memvars().DeclarePrivate(names.back()) = fields[k].variable;
  }

  const std::string handle = OpenPopup(rt, top, left, bottom, right, ToolkitColor(rt, kPopupColor));
  console.SetCursorOn(true);
  int row = top;
  for (int k = 0; k < n; ++k) {
    ++row;
    SayOnScreen(console, row, left + 2, fields[k].prompt);
    if (below) {
      ++row;
      DeclareGet(rt, row, left + 2, names[k], fields[k].picture);
    } else {
      DeclareGet(rt, row, left + 2 + Length(fields[k].prompt) + 2, names[k], fields[k].picture);
    }
  }
  FormReader(rt).Read();
  // Has to happen while the frame is still open, as the private variables belong to it. It runs
  // after Esc too, when they hold their earlier values again.
  for (int k = 0; k < n; ++k) fields[k].variable = *rt.memvars().Find(names[k]);
  console.SetCursorOn(false);
  ClosePopup(rt, handle);
  return console.keyboard().last_key() != key::kEsc;
}

bool RunPopupForm(Runtime& rt, std::span<Value> args) {
  if (args.empty()) return true;
  const bool below = args[0].is_logical() && args[0].logical();
  std::span<Value> rest = args.subspan(1);
  std::optional<PopupFormPosition> position;
  if (!rest.empty() && rest[0].is_number()) {
    PopupFormPosition place;
    // Clamped before the cast, since converting a double outside the range of int is undefined.
    place.top = static_cast<int>(std::clamp(rest[0].number(), -1000.0, 1000.0));
    if (rest.size() > 1 && rest[1].is_number())
      place.left = static_cast<int>(std::clamp(rest[1].number(), -1000.0, 1000.0));
    position = place;
    // Skips the whole placing triple, or whatever is there when fewer than three arguments remain.
    rest = rest.subspan(std::min<size_t>(3, rest.size()));
  }
  // Whole triples only: eight remaining arguments make two fields.
  const size_t n = std::min(rest.size() / 3, kPopupFormMaxFields);
  // The fields hold views, so these strings must live until the form returns. The views are taken
  // only once both lists are filled.
  std::vector<std::string> prompts;
  std::vector<std::string> pictures;
  prompts.reserve(n);
  pictures.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    const Value& prompt = rest[3 * k];
    const Value& picture = rest[3 * k + 2];
    prompts.push_back(prompt.is_text() ? prompt.text() : ValueToText(prompt));
    pictures.push_back(picture.is_text() ? picture.text() : std::string());
  }
  std::vector<PopupFormField> fields;
  fields.reserve(n);
  // The variable is bound by reference to its element of args, which is how the edited value gets
  // back to the caller.
  for (size_t k = 0; k < n; ++k) fields.push_back(PopupFormField{prompts[k], rest[3 * k + 1], pictures[k]});
  return RunPopupForm(rt, below, fields, position);
}

}  // namespace hal::ui
