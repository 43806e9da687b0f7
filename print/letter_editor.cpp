/*
 * Runs the form letter editor: a full-screen text editor whose function keys are handled by
 * LetterEditorKeys. EditLetterTemplate draws the frame, hands the editor a callback and restores
 * the screen afterwards. The callback shows the cursor position and answers F1, F2, F3, F10 and
 * Esc. It does not change the text itself: marks for fields and the date are queued as keystrokes,
 * which the editor then takes as if typed.
 */
#include "print/letter_editor.h"

#include "print/letter_merge.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fixed_width.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/widgets/pick_list.h"
#include "ui/dialogs/question_box.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/video/framed_box.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

// The 17 lines take rows 3 to 19 of the help window. Two more would still fit above the prompt on
// row 22.
constexpr const char* kHelpLines[] = {
    "Help with Creating a Form Letter",
    "",
    "Type in the text of the letter as you would like it to appear.",
    "Press F2 to insert fields from the database (i.e NAME,ADDRESS)",
    "where you would like these to appear. At print time, the fields",
    "will be replaced by the actual database contents. Press F3",
    "to insert the DATE. (inserted values are surrounded by \xAE \xAF )   ",
    "",
    "Keys which may be used for editing:",
    "     Ctrl-Y          Delete to end of line",
    "     Ctrl-T          Delete one word to the right",
    "     Ctrl-B          Reformat current paragraph",
    "     F10             Save work and exit",
    "     Escape          Exit - do not save work",
    "     F2              Insert a field from a list",
    "     F3              Insert the current date",
    "     As well as the normal cursor movement keys.",
};

constexpr const char* kLegend = " F1:HELP     F2:Field picklist     F10:SAVE       ESC:CANCEL  ";

void Queue(Keyboard& keyboard, std::string_view text) {
  // The cast keeps CP437 characters above 127 from becoming negative key codes where char is
  // signed.
  for (char c : text) keyboard.StuffKey(static_cast<unsigned char>(c));
}

}  // namespace

LetterEditorKeys::LetterEditorKeys(std::vector<LetterField> fields) : fields_(std::move(fields)) {}

// The position is shown before the mode is looked at, so it is refreshed on start and idle calls
// too. Those calls then return early, since last_key may still hold a key already dealt with.
int LetterEditorKeys::operator()(Runtime& rt, EditorMode mode, int line, int column) {
  Console& console = rt.console();
  ui::SayOnScreen(console, 24, 6, "  Line: " + RightAligned(line, 4));
  ui::SayOnScreen(console, 24, 20, "  Col: " + RightAligned(column, 4));
  if (mode == EditorMode::kStart || mode == EditorMode::kIdle) return kEditorDefault;
  Keyboard& keyboard = console.keyboard();
  switch (keyboard.last_key()) {
    case key::kF1: ShowHelp(rt); return kEditorDefault;
    case key::kF10: {
      ui::AskQuestionOptions buttons;
      buttons.first_prompt = "Save and Exit";
      buttons.second_prompt = "Don't Exit";
      // Saving is left to the editor, which receives Ctrl-W as its next key; after "Don't Exit"
      // nothing is queued and editing goes on.
      if (ui::AskQuestion(rt, "Save changes and exit?", buttons)) keyboard.StuffKey(key::kCtrlW);
      return kEditorDefault;
    }
    // The default action lets Esc end the editor, while ignoring it keeps the user in the text.
    case key::kEsc: return ui::AskQuestion(rt, "Exit without saving?") ? kEditorDefault : kEditorIgnore;
    case key::kF3:
      keyboard.StuffKey(static_cast<unsigned char>(kMarkOpen));
      Queue(keyboard, kDateMark);
      keyboard.StuffKey(static_cast<unsigned char>(kMarkClose));
      return kEditorDefault;
    case key::kF2: InsertField(rt); return kEditorIgnore;
    default: return kEditorDefault;
  }
}

void LetterEditorKeys::ShowHelp(Runtime& rt) {
  Console& console = rt.console();
  const std::string box = ui::OpenPopup(rt, 2, 5, 23, 75, ui::ToolkitColor(rt, ui::kPopupColor));
  int row = 3;
  for (const char* text : kHelpLines) ui::SayOnScreen(console, row++, 12, text);
  ui::SayOnScreen(console, 22, 12, "  ........press a key");
  // Inkey(0) waits without a time limit, so the help stays up until a key is pressed.
  console.keyboard().Inkey(0);
  ui::ClosePopup(rt, box);
}

// Lets the user pick a field by its description and queues its mark for the editor. A choice
// outside the list queues nothing, and the popup is closed either way.
void LetterEditorKeys::InsertField(Runtime& rt) {
  Console& console = rt.console();
  ScreenBuffer& screen = console.screen();
  const std::string box = ui::OpenPopup(rt, 3, 45, 22, 75, ui::ToolkitColor(rt, ui::kPopupMenuColor));
  const int attr = console.colors().standard();
  // Draws a rule across row 7, joined to the frame by a tee at either end, between the hints and
  // the list.
  screen.Fill(7, 46, 7, 74, 0xC4, static_cast<uint8_t>(attr));
  screen.PutText(7, 45, "\xC3", static_cast<uint8_t>(attr));
  screen.PutText(7, 75, "\xB4", static_cast<uint8_t>(attr));
  ui::SayOnScreen(console, 4, 46, "Use \x19\x18 to point to field");
  ui::SayOnScreen(console, 5, 46, "Press ENTER to accept ");
  ui::SayOnScreen(console, 6, 46, "Press ESCAPE to abandon");
  std::vector<std::string> items;
  // The items keep the order of fields_, so the 1-based choice less one is the index of the field.
  for (const LetterField& f : fields_) items.push_back(f.description);
  PickList pick(rt, 8, 46, 21, 74, items);
  const int chosen = pick.Run();
  // The frame again with a blank inside, for the proper-case question.
  ui::DrawFramedBox(screen, 3, 45, 22, 75, attr, 0, 0, "");
  if (chosen >= 1 && static_cast<size_t>(chosen) <= fields_.size()) {
    const LetterField& field = fields_[static_cast<size_t>(chosen) - 1];
    bool proper = false;
    // Proper case is offered for character fields alone; other types keep `proper` false.
    if (field.type == "C") {
      ui::SayOnScreen(console, 8, 47, "Convert this field to ");
      ui::SayOnScreen(console, 9, 47, "proper format ? ");
      // The input field and its check refer to YESNO by name, so the answer needs a memory
      // variable instead of a C++ one. The frame confines it to this block, and it is read before
      // the block ends.
      MemvarStore::Frame frame(rt.memvars(), "SFFL_F_L_U");
      rt.memvars().DeclarePrivate("YESNO") = Value::Chars("N");
      // The "!" picture turns letters to capitals, so a typed y passes the check as Y.
      DeclareGet(rt, 9, 63, "YESNO", "!", "(m->yesno$\"YN\")");
      FormReader(rt).Read();
      const Value* answer = rt.memvars().Find("YESNO");
      proper = answer != nullptr && answer->is_text() && answer->text() == "Y";
    }
    Keyboard& keyboard = console.keyboard();
    // For NAME in proper form the keys are the opening mark, the proper mark, NAME and the closing
    // mark. Trailing blanks of the name are dropped.
    keyboard.StuffKey(static_cast<unsigned char>(kMarkOpen));
    if (proper) keyboard.StuffKey(static_cast<unsigned char>(kMarkProper));
    Queue(keyboard, TrimTrailingBlanks(field.name));
    keyboard.StuffKey(static_cast<unsigned char>(kMarkClose));
  }
  ui::ClosePopup(rt, box);
}

// `text` receives whatever the editor returns, saved or not, so the caller must go by the result
// before keeping it.
bool EditLetterTemplate(Runtime& rt, std::string* text, int width, const std::vector<LetterField>& fields) {
  Console& console = rt.console();
  Switches& switches = rt.switches();
  switches.insert = true;
  // The whole 25 by 80 screen is kept before the frame is drawn over it, and put back at the end.
  const std::string screen = console.screen().Save(0, 0, 24, 79);
  switches.scoreboard = false;
  ui::DrawFramedBox(console.screen(), 0, 0, 24, 79, console.colors().standard(), 0, 0, "");
  console.screen().PutText(0, 6, kLegend, static_cast<uint8_t>(ui::CurrentEnhancedAttribute(console)));
  console.SetCursorOn(true);
  LetterEditorKeys keys(fields);
  // The text area lies inside the frame, on rows 1 to 23 and columns 1 to 78, leaving row 24 for
  // the line and column display.
  TextEditor editor(rt, *text, 1, 1, 23, 78);
  // The callback refers to `keys` by reference, so `keys` has to live as long as the editor runs.
  editor.set_user_function(
      [&keys](Runtime& r, EditorMode mode, int line, int column) { return keys(r, mode, line, column); });
  editor.set_line_width(width);
  *text = editor.Run();
  console.SetCursorOn(false);
  console.screen().Restore(0, 0, 24, 79, screen);
  // Whether the editor saved, not the last key: the Esc question's answer
  // is a key of its own.
  return editor.saved();
}

}  // namespace hal
