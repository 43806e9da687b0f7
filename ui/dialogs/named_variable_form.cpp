/*
 * Edits variables directly by name in a pop-up window, so nothing has to be copied back after the
 * read. The names are checked first, then the window is sized from the prompts and current values,
 * one GET is declared per field, and a single read runs over them all. The caller's GETs return
 * when the function ends.
 */
#include "ui/dialogs/named_variable_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/forms/form_reader.h"
#include "runtime/lang/get_field.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/dialogs/pending_gets_aside.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

constexpr int kMinWidth = 4;
constexpr int kMaxWidth = 75;
constexpr int kMaxHeight = 20;

// The cap keeps the narrowing to int in range; it lies far above the widest window, so it never
// changes the result.
int Length(size_t size) { return static_cast<int>(std::min<size_t>(size, 1000)); }

}  // namespace

void EditNamedVariables(Runtime& rt, std::span<const NamedVariableField> fields) {
  StartToolkit(rt);
  fields = fields.first(std::min(fields.size(), kNamedVariableMaxFields));
  if (fields.empty()) return;
  // Every name must stand for something before the window opens.
  for (const NamedVariableField& f : fields) GetField::Resolve(rt, f.variable, 0, 0, f.picture, {});

  const int n = static_cast<int>(fields.size());
  // Three fields give height 8, top 9 and bottom 17: prompts on rows 10, 12 and 14, fields on 11,
  // 13 and 15.
  const int height = std::min(2 * n + 2, kMaxHeight);
  int width = kMinWidth;
  for (const NamedVariableField& f : fields) {
    width = std::max({width, Length(f.prompt.size()) + 2, Length(VariableText(rt, f.variable).size()) + 2});
  }
  width = std::min(width, kMaxWidth);
  const int top = (24 - height) / 2 + 1;
  const int bottom = top + height;
  const int left = (79 - width) / 2 + 1;
  const int right = left + width + 1;

  Console& console = rt.console();
  // Must stand before the first DeclareGet, or the read would take in the caller's fields too.
  PendingGetsAside aside(console);
  const std::string handle = OpenPopup(rt, top, left, bottom, right, ToolkitColor(rt, kPopupColor));
  console.SetCursorOn(true);
  int row = top;
  for (const NamedVariableField& f : fields) {
    SayOnScreen(console, ++row, left + 2, f.prompt);
    DeclareGet(rt, ++row, left + 2, f.variable, f.picture);
  }
  FormReader(rt).Read();
  console.ClearGets();
  console.SetCursorOn(false);
  ClosePopup(rt, handle);
}

}  // namespace hal::ui
