// "Contents of Label File": the form over the content lines, with the field
// list on F2 and the help window on F3.
#include <string>

#include "print/label_designer_state.h"
#include "print/label_field_list.h"
#include "print/label_printing.h"
#include "runtime/core/fault.h"
#include "runtime/core/fixed_width.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/widgets/pick_list.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/question_box.h"
#include "ui/helpers/screen_text.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

// The expression's value for the current record, blanks squeezed, and
// whether its full length passes the label width.
std::string Sample(Runtime& rt, const std::string& expression, int width, bool* too_wide) {
  // The expression is evaluated while the user is still picking, so a fault gives an empty sample
  // and no width warning instead of ending the editor.
  try {
    const Value value = EvaluateText(rt, expression);
    const std::string text = value.is_text() ? value.text() : "";
    *too_wide = static_cast<int>(text.size()) > width;
    return CleanLabelLine(text);
  } catch (const RuntimeFault&) {
    *too_wide = false;
    return "";
  }
}

void ShowContents(Runtime& rt, const LabelFieldList& list, int width) {
  Console& console = rt.console();
  if (list.expression().empty()) {
    console.ClearRegion(20, 2, 23, 77);
    return;
  }
  bool too_wide = false;
  const std::string sample = Sample(rt, list.expression(), width, &too_wide);
  ui::SayOnScreen(console, 20, 3, "[CONTENTS:" + FitToWidth(list.expression(), 60) + "]");
  ui::SayOnScreen(console, 21, 3, "[SAMPLE  :" + FitToWidth(sample, 60) + "]");
  ui::SayOnScreen(console, 23, 3, too_wide ? "!Warning! Label width exceeded" : std::string(30, ' '));
}

// SFLB_GETF: picks fields for the line being edited. The expression built
// replaces the whole line: Home, Ctrl-Y and the 60 characters are queued,
// so the form validates the new text as the cursor leaves the full field.
void FieldList(Runtime& rt, const LabelDesignerState& state) {
  Keyboard& keyboard = rt.console().keyboard();
  ui::BindKeyToEsc(rt, key::kF10);
  const bool exact = rt.switches().exact;
  rt.switches().exact = true;
  const std::string top = ui::OpenPopup(rt, 0, 0, 17, 78, std::nullopt, 0);
  Console& console = rt.console();
  ui::SayOnScreen(console, 0, 12, "*-Select/Deselect Fields for Label line contents-*");
  ui::SayOnScreen(console, 17, 15, "*-Press F10 when done    -*");
  const std::string bottom = ui::OpenPopup(rt, 18, 0, 24, 78, std::nullopt, 0);
  ui::SayOnScreen(console, 24, 15, "*-Current line CONTENTS & SAMPLE-*");

  LabelFieldList list(state.field_names, state.field_types);
  int current = 1;
  for (;;) {
    ShowContents(rt, list, state.def.width);
    PickList pick(rt, 2, 11, 16, 59, list.items());
    pick.set_initial(current, current - 1);
    const int choice = pick.Run();
    if (choice == 0) break;
    current = choice;
    switch (list.Toggle(static_cast<size_t>(choice - 1))) {
      case LabelFieldList::Pick::kMemo: ui::ShowMessage(rt, {"Field is type MEMO, can't include in label"}); break;
      case LabelFieldList::Pick::kTooLong:
        ui::ShowMessage(rt, {"OOPS! That would exceed maximum contents length"});
        break;
      default: break;
    }
  }
  ui::BindKeyToCtrlW(rt, key::kF10);
  rt.switches().exact = exact;
  ui::ClosePopup(rt, bottom);
  ui::ClosePopup(rt, top);
  if (list.expression().empty()) return;
  keyboard.StuffKey(key::kHome);
  keyboard.StuffKey(key::kCtrlY);
  keyboard.Stuff(FitToWidth(list.expression(), kLabelLineWidth));
}

// SFLB_HELP.
void ContentsHelp(Runtime& rt) {
  Console& console = rt.console();
  const std::string box = ui::OpenPopup(rt, 7, 2, 22, 78);
  ui::SayOnScreen(console, 9, 4, "Help with Label Contents");
  ui::SayOnScreen(console, 11, 4, "Label contents may contain: ");
  ui::SayOnScreen(console, 12, 4, "   1) Field names from the current Datafile");
  ui::SayOnScreen(console, 13, 4, "   2) Text (enclosed by '' or \"\" )");
  ui::SayOnScreen(console, 14, 4, "   3) Spaces - represented by '  '");
  ui::SayOnScreen(console, 16, 4, "All but single spaces will be removed and ");
  ui::SayOnScreen(console, 17, 4, "blank lines will be shifted up at printing.");
  ui::SayOnScreen(console, 19, 4, "Example : LASTNAME+' '+FIRSTNAME ");
  ui::SayOnScreen(console, 21, 4, "(press a key..)");
  // Zero waits without a time limit; the key pressed is taken here and does not reach the form.
  console.keyboard().Inkey(0);
  ui::ClosePopup(rt, box);
}

}  // namespace

void RunLabelContentsEditor(Runtime& rt, LabelDesignerState& state) {
  Console& console = rt.console();
  Keyboard& keyboard = console.keyboard();
  const std::string window = ui::OpenPopup(rt, 0, 0, 24, 78, std::nullopt, 0);
  const LabelDefinition snapshot = state.def;
  keyboard.SetHotKey(key::kF2, [&state](Runtime& r, const HotKeyContext&) { FieldList(r, state); });
  keyboard.SetHotKey(key::kF3, [](Runtime& r, const HotKeyContext&) { ContentsHelp(r); });
  ui::SayOnScreen(console, 0, 6, "[ EDITING LABEL CONTENTS ]");
  ui::SayOnScreen(console, 2, 6, "( F10 when done | F2 for field list | F3 for HELP)");
  ui::SayOnScreen(console, 23, 6, "( Use format: field1+field2+field3 )");

  // LINES[1..17], the array the form's GETs and VALIDs name.
  MemvarStore::Frame frame(rt.memvars(), "SFLB_EDIT");
  Value& lines = rt.memvars().DeclarePrivate("LINES");
  lines = Value::NewArray(kLabelMaxLines + 1);
  for (int k = 1; k <= kLabelMaxLines; ++k) lines.array().at(k) = Value::Chars(state.def.lines[k - 1]);
  lines.array().at(kLabelMaxLines + 1) = Value::Chars("");
  const int height = std::clamp(state.def.height, 0, kLabelMaxLines);
  for (int k = 1; k <= height; ++k) {
    const std::string number = std::string(k < 10 ? "0" : "").append(std::to_string(k));
    ui::SayOnScreen(console, 4 + k, 6, "Line " + number + " ");
    const std::string element = "LINES[" + std::to_string(k) + "]";
    DeclareGet(rt, 4 + k, 14, element, "", "SFLB_PARSE(" + element + ")");
  }
  console.SetCursorOn(true);
  FormReader(rt).Read();
  console.SetCursorOn(false);
  keyboard.RemoveHotKey(key::kF2);
  keyboard.RemoveHotKey(key::kF3);
  const Value* edited = rt.memvars().Find("LINES");
  for (int k = 1; k <= kLabelMaxLines && edited != nullptr && edited->is_array(); ++k) {
    const Value& line = edited->array().at(k);
    state.def.lines[k - 1] = FitToWidth(line.is_text() ? line.text() : "", kLabelLineWidth);
  }
  if (ui::AskQuestion(rt, "Save changes ?")) {
    SaveLabelDefinition(rt, state);
  } else {
    state.def = snapshot;
  }
  ui::ClosePopup(rt, window);
}

}  // namespace hal
