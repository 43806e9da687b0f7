// "Dimensions of Label File": the sketch of a label sheet, the six
// dimensions, the stock sizes and the edit form.
#include <string>

#include "print/label_designer_state.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/lang/picture_format.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/dialogs/question_box.h"
#include "ui/helpers/screen_text.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

// The values follow the order of the AddPrompt calls in RunLabelDimensionsDialog, counted from 1,
// because the menu's answer is switched on directly. Moving a prompt means moving its value here
// too.
enum Choice { kStandard = 1, kLarge, kCheshire, kEdit, kQuit };

// One dimension: the variable the edit form names, where it stands and its
// picture.
struct DimensionField {
  // EditDimensions creates a private variable of this name, and its two limit texts spell the same
  // names in lower case.
  const char* variable;
  int row;
  int col;
  const char* picture;
  // The member pointer lets one row of kFields drive the display, the form and the copying back,
  // so the three cannot disagree about which dimension is meant.
  int LabelDefinition::*member;
};

// The row order is also the order in which the form's fields are declared. The one-digit pictures
// hold the right-hand column to a single digit; the left-hand ones take two.
constexpr DimensionField kFields[] = {
    {"LABEL_HGT", 6, 38, "99", &LabelDefinition::height},
    {"LABEL_WIDT", 7, 38, "99", &LabelDefinition::width},
    {"LABEL_MARG", 8, 38, "99", &LabelDefinition::margin},
    {"LINES_BETW", 6, 72, "9", &LabelDefinition::lines_between},
    {"SPACE_BETW", 7, 72, "9", &LabelDefinition::spaces_between},
    {"LBLS_ACCRO", 8, 72, "9", &LabelDefinition::across},
};

// The character codes are CP437 line-drawing characters, so the sketch relies on a screen that
// shows that code page. Each sample label is 27 columns wide: 25 inside and one for each side.
void DrawSketch(Console& console) {
  const std::string h(1, static_cast<char>(196));
  auto line = [](int n) { return std::string(static_cast<size_t>(n), static_cast<char>(196)); };
  const std::string tl(1, static_cast<char>(218)), tr(1, static_cast<char>(191)), v(1, static_cast<char>(179));
  const std::string bl(1, static_cast<char>(192)), br(1, static_cast<char>(217));
  const std::string label_top = tl + line(25) + tr;
  const std::string label_side = v + std::string(25, ' ') + v;
  const std::string label_bottom = bl + line(25) + br;
  ui::SayOnScreen(console, 12, 5, "o  <-- Number of labels across page -->                       o");
  // The labels take rows 13 to 15 and 17 to 19. Row 16, between them, is written only on the first
  // pass and carries the text about the gap.
  for (int r = 0; r < 2; ++r) {
    const int top = 13 + r * 4;
    ui::SayOnScreen(console, top, 5, "o " + label_top + "  " + label_top + " o");
    // CP437 shows \x19 as a down arrow and \x18 as an up arrow; with "Label Height" between them
    // they form the vertical measure beside the first label.
    ui::SayOnScreen(console, top + 1, 5, "o " + label_side + "  " + label_side + " o" + (r == 0 ? "  \x19" : ""));
    ui::SayOnScreen(console, top + 2, 5,
                    "o " + label_bottom + "  " + label_bottom + " o" + (r == 0 ? "  Label Height" : ""));
    if (r == 0)
      ui::SayOnScreen(console, top + 3, 5, "o  <---lines between labels                                    o  \x18");
  }
  ui::SayOnScreen(console, 20, 5, "o  <--------Label Width------>  Spaces between labels         o");
  ui::SayOnScreen(console, 21, 5, "o                                                             o");
  ui::SayOnScreen(console, 24, 14, "[Sample Label/Rolodex Format]");
}

// Everything here is fixed text, drawn once before the menu loop; the values are painted
// afterwards by ShowValues.
void DrawDimensionsWindow(Console& console) {
  const char horizontal = static_cast<char>(196);
  ui::SayOnScreen(
      console, 5, 5,
      std::string(1, static_cast<char>(195)) + std::string(69, horizontal) + std::string(1, static_cast<char>(180)));
  ui::SayOnScreen(console, 2, 7, "[Label Dimensions]");
  ui::SayOnScreen(console, 5, 42, std::string(1, static_cast<char>(194)));
  for (int r = 6; r <= 8; ++r) ui::SayOnScreen(console, r, 42, std::string(1, static_cast<char>(179)));
  ui::SayOnScreen(console, 9, 42, std::string(1, static_cast<char>(193)));
  ui::SayOnScreen(console, 6, 7, "Label Height (# characters)  ");
  ui::SayOnScreen(console, 7, 7, "Label Width  (# characters)  ");
  ui::SayOnScreen(console, 8, 7, "Left Margin  (# characters)  ");
  ui::SayOnScreen(console, 6, 44, "# Lines between labels       ");
  ui::SayOnScreen(console, 7, 44, "# Spaces between labels      ");
  ui::SayOnScreen(console, 8, 44, "# Labels across             ");
}

// Called at the start of each pass of the menu loop, which is how a stock size or an edit becomes
// visible without redrawing the window.
void ShowValues(Console& console, const LabelDefinition& def) {
  for (const DimensionField& f : kFields) {
    ui::SayOnScreen(console, f.row, f.col, Transform(Value::Number(def.*(f.member)), f.picture));
  }
}

// The edit form over the six positions; the height and width cannot be
// left while they are too large.
void EditDimensions(Runtime& rt, LabelDefinition& def) {
  Console& console = rt.console();
  MemvarStore& mv = rt.memvars();
  // The form and its limits refer to variables by name, so the dimensions are lent to private
  // variables and copied back after the read.
  for (const DimensionField& f : kFields) mv.DeclarePrivate(f.variable) = Value::Number(def.*(f.member));
  for (const DimensionField& f : kFields) {
    std::string valid;
    // The limits are exclusive: a height of 16 and a width of 60 pass, 17 and 61 do not. That
    // matches the 16 lines of 60 characters a label file holds.
    if (f.member == &LabelDefinition::height) valid = "(m->label_hgt<17)";
    if (f.member == &LabelDefinition::width) valid = "(m->label_widt<61)";
    DeclareGet(rt, f.row, f.col, f.variable, f.picture, valid);
  }
  console.SetCursorOn(true);
  FormReader(rt).Read();
  console.SetCursorOn(false);
  for (const DimensionField& f : kFields) {
    // The values are copied back however the form ended; giving them up is left to the question
    // asked at Quit. A variable that is gone or no longer a number leaves its dimension as it was.
    const Value* v = mv.Find(f.variable);
    if (v != nullptr && v->is_number()) def.*(f.member) = static_cast<int>(v->number());
  }
}

}  // namespace

void RunLabelDimensionsDialog(Runtime& rt, LabelDesignerState& state) {
  Console& console = rt.console();
  const std::string sketch = ui::OpenPopup(rt, 11, 0, 24, 79, std::nullopt, 0);
  DrawSketch(console);
  const std::string window = ui::OpenPopup(rt, 0, 0, 10, 79, std::nullopt, 0);
  DrawDimensionsWindow(console);
  // The whole definition is kept, content lines included, so answering No at Quit undoes every
  // stock size and edit made during this visit.
  const LabelDefinition snapshot = state.def;
  // The frame is opened before the loop because EditDimensions declares its private variables
  // inside it.
  MemvarStore::Frame frame(rt.memvars(), "SFLB_DIMS");
  for (bool done = false; !done;) {
    ShowValues(console, state.def);
    ui::AddPrompt(rt, 3, 10, "Standard");
    ui::AddPrompt(rt, 3, 27, "Large");
    ui::AddPrompt(rt, 3, 41, "Cheshire");
    ui::AddPrompt(rt, 3, 60, "Edit ");
    ui::AddPrompt(rt, 3, 67, "Quit");
    ui::SayOnScreen(console, 4, 10, "(3.5 x 15/16)");
    ui::SayOnScreen(console, 4, 27, "(4 x 1 7/16)");
    ui::SayOnScreen(console, 4, 41, "(3 2/10 x 11/12)");
    switch (ui::RunPromptMenu(rt, "SFLB_DIMS")) {
      case kStandard: SetLabelStock(&state.def, LabelStock::kStandard); break;
      case kLarge: SetLabelStock(&state.def, LabelStock::kLarge); break;
      case kCheshire: SetLabelStock(&state.def, LabelStock::kCheshire); break;
      case kEdit:
        // The form's notice takes the place of the prompts and stock sizes on rows 3 and 4. It is
        // cleared again afterwards, and the next pass repaints both rows.
        console.ClearRegion(3, 10, 4, 72);
        ui::SayOnScreen(console, 3, 10, "Editing contents....");
        EditDimensions(rt, state.def);
        console.ClearRegion(3, 10, 4, 72);
        break;
      case kQuit:
        // Nothing is written to the file before this answer. The lines are blanked ahead of the
        // save, once the height is settled.
        if (ui::AskQuestion(rt, "Save changes ?")) {
          state.def.BlankLinesAfterHeight();
          SaveLabelDefinition(rt, state);
        } else {
          state.def = snapshot;
        }
        done = true;
        break;
      default: break;  // Esc: the menu again
    }
  }
  // The windows are closed in the reverse order of opening, each with the string its own OpenPopup
  // returned.
  ui::ClosePopup(rt, window);
  ui::ClosePopup(rt, sketch);
}

}  // namespace hal
