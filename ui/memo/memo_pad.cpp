/*
 * Edits a memo field in a pop-up text editor and moves text between the field and files. EditMemo
 * opens the window and runs the editor in a loop, while MemoPadKeyHandler answers the editor's
 * calls. For import and export the handler just leaves a request in MemoPadState and queues
 * Ctrl-W; the loop stores the text, carries out the request and opens the editor again on the
 * field's new contents. Both the editor's text and imported text reach the table through
 * StoreMemo, which turns a refusal into a message and a false result.
 */
#include "ui/memo/memo_pad.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/core/fixed_width.h"
#include "runtime/core/memo_limit.h"
#include "runtime/lang/field_access.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/output/file_ops.h"
#include "runtime/output/user_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/replace_question.h"
#include "ui/dialogs/vertical_menu.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/memo/file_pick_list.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

constexpr int kNarrowest = 50;
constexpr size_t kFileNameWidth = 40;
constexpr std::string_view kImportPrompt = "Text file to import: (wildcards OK, blank for all) ";
constexpr std::string_view kExportPrompt = "Text file to export to :";

// The free memory for character values, in kilobytes.
double FreeKilobytes() {
  // sysconf gives -1 when it cannot tell; the result is then 0, and Import refuses any file that
  // is not empty. Multiplying as doubles avoids overflowing a long.
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<double>(pages) * static_cast<double>(page_size) / 1024.0;
}

// Writes `text` into the memo field; false, with the reason shown, when the
// table refuses it (a full disk, a damaged memo, a text too long).
bool StoreMemo(Runtime& rt, const FieldBinding& binding, const std::string& text) {
  try {
    rt.field_access()->WriteField(binding, Value::Memo(text));
    return true;
  } catch (const RuntimeFault& fault) {
    std::vector<Value> lines = {Value::Chars("The memo was not saved:")};
    for (const std::string& line : WrapMemo(fault.description(), 60)) {
      // The heading counts towards kMaxMessageLines, so the end of a long reason is dropped.
      if (lines.size() < kMaxMessageLines) lines.push_back(Value::Chars(std::string(TrimTrailingBlanks(line))));
    }
    ShowMessage(rt, lines);
    return false;
  }
}

// Asks for a file name of up to 40 characters, trimmed, upper-cased unless
// `keep_case`; nullopt when the prompt was left with Esc.
std::optional<std::string> AskFileName(Runtime& rt, std::string_view prompt, bool keep_case = false) {
  // The forty blanks are the room to type in. A prompt confirmed without typing trims to "", which
  // callers can tell from the nullopt of Esc.
  Value name = Value::Chars(std::string(kFileNameWidth, ' '));
  const PopupFormField field{prompt, name, ""};
  if (!RunPopupForm(rt, true, std::span(&field, 1))) return std::nullopt;
  const std::string typed(TrimBlanks(name.text()));
  return keep_case ? typed : AsciiUpper(typed);
}

void Import(Runtime& rt, const FieldBinding& binding) {
  std::optional<std::string> name = AskFileName(rt, kImportPrompt);
  if (!name) return;
  if (name->empty()) *name = "*.*";
  // PickFile gives "" when no file fits or the list is left with Esc, so the name is tested for
  // empty once more below.
  if (name->find('*') != std::string::npos) *name = PickFile(rt, *name);
  if (name->empty()) return;
  const std::optional<DirEntry> file = StatFile(*name);
  if (!file) {
    ShowMessage(rt, {"File not found"});
    return;
  }
  // A memo holds at most kMaxMemoLength characters, whatever memory is free.
  if (static_cast<double>(file->size) > FreeKilobytes() * 1000 || static_cast<uint64_t>(file->size) > kMaxMemoLength) {
    ShowMessage(rt, {"File too big for existing memory"});
    return;
  }
  const std::vector<std::string> options = {"Replace existing contents", "Append to Existing contents", "Cancel"};
  const int choice = VerticalMenu(rt, "Options: (CHANGES ARE PERMANENT!)", options);
  if (choice != 1 && choice != 2) return;
  FieldAccess& fields = *rt.field_access();
  std::string text = ReadUserTextFile(*name);
  if (choice == 2) {
    Value current;
    // EditMemo has stored the editor's text by now, so this reads what the user last typed and the
    // file goes behind it.
    fields.ReadField(binding, &current);
    text = current.text() + "\r\n" + text;
  }
  // The first test saw the file alone. A memo 10 characters below the limit plus the line break
  // and a 9-character file is 1 too long.
  if (text.size() > kMaxMemoLength) {
    ShowMessage(rt, {"File too big for existing memory"});
    return;
  }
  StoreMemo(rt, binding, text);
}

// Writes the text handed over by the editor and leaves the field alone.
void Export(Runtime& rt, const std::string& text) {
  // The name keeps the case typed: the file is for the user's system.
  std::optional<std::string> name = AskFileName(rt, kExportPrompt, true);
  if (!name || name->empty()) return;
  if (AskReplaceFile(rt, *name, ReplaceQuestion{"File exists - Overwrite?", {}}) != ReplaceAnswer::kWrite) return;
  if (!WriteUserTextFile(*name, text)) ShowMessage(rt, {"Unable to write " + *name});
}

}  // namespace

// The result tells the editor what to do with the key: kEditorDefault lets it act as usual,
// kEditorIgnore drops it.
int MemoPadKeyHandler(Runtime& rt, MemoPadState& pad, EditorMode mode, int line, int column) {
  Console& console = rt.console();
  switch (mode) {
    case EditorMode::kIdle: {
      // With the box at column 10, the line text takes columns 25 to 34, the column text 37 to 45,
      // and the insert mark starts at 48.
      const std::string line_text = "Line: " + RightAligned(line, 4);
      SayOnScreen(console, pad.box.top, pad.box.left + 15, line_text);
      const std::string column_text = "Col: " + RightAligned(column, 4);
      const int column_at = pad.box.left + 15 + static_cast<int>(line_text.size()) + 2;
      SayOnScreen(console, pad.box.top, column_at, column_text);
      // The program runs with the scoreboard off, so the pad says itself
      // whether typing inserts or overwrites (Ins toggles it).
      SayOnScreen(console, pad.box.top, column_at + static_cast<int>(column_text.size()) + 2,
                  rt.switches().insert ? "Ins" : "Ovr");
      return kEditorDefault;
    }
    case EditorMode::kKeyUnchanged:
    case EditorMode::kKeyChanged: break;
    case EditorMode::kStart: return kEditorDefault;
  }
  Keyboard& keyboard = console.keyboard();
  switch (keyboard.last_key()) {
    case key::kF5:
      pad.import_requested = true;
      // Keeps EditMemo's loop going once Ctrl-W has closed this editor, so the user returns to the
      // pad after the import.
      pad.done = false;
      keyboard.StuffKey(key::kCtrlW);
      return kEditorDefault;
    case key::kF6:
      pad.export_requested = true;
      pad.done = false;
      keyboard.StuffKey(key::kCtrlW);
      return kEditorDefault;
    // Yes passes the Esc on, and the editor ends without saving; no swallows it, and typing goes
    // on.
    case key::kEsc: return AskQuestion(rt, "Exit without saving changes?") ? kEditorDefault : kEditorIgnore;
    case key::kF10: {
      AskQuestionOptions buttons;
      buttons.first_prompt = "Save/Exit";
      buttons.second_prompt = "Don't Exit";
      // pad.done is still true here, so the queued Ctrl-W ends the pad as well as the editor,
      // unless the table refuses the text.
      if (AskQuestion(rt, "Save and exit?", buttons)) keyboard.StuffKey(key::kCtrlW);
      return kEditorDefault;
    }
    default: return kEditorDefault;
  }
}

void EditMemo(Runtime& rt, std::string_view field, const EditMemoOptions& options) {
  StartToolkit(rt);
  FieldAccess* fields = rt.field_access();
  if (fields == nullptr) return;
  FieldBinding binding;
  if (!fields->ResolveField("", field, &binding)) return;
  Value memo;
  fields->ReadField(binding, &memo);
  if (memo.type() != Type::kMemo) return;

  Console& console = rt.console();
  console.SetCursorOn(true);
  MemoPadState pad;
  pad.box = options.window.value_or(MemoPadWindow{});
  // Columns less than 50 apart, such as 20 and 60, are replaced by the default pair; the rows stay
  // as given. This must come before line_length, which is the inner width: 59 for columns 10 and
  // 70.
  if (pad.box.right - pad.box.left < kNarrowest) {
    pad.box.left = MemoPadWindow{}.left;
    pad.box.right = MemoPadWindow{}.right;
  }
  const MemoPadWindow& w = pad.box;
  const int line_length = options.line_length.value_or(w.right - w.left - 1);
  int shadow = 0;
  // A window touching an edge of the 25 by 80 screen gets no shadow, as there is no room beside
  // it. A missing or non-numeric setting also means none.
  if (w.top != 0 && w.bottom != 24 && w.left != 0 && w.right != 79) {
    const Value* position = rt.memvars().Find(kShadowPosition);
    shadow = position != nullptr && position->is_number() ? static_cast<int>(position->number()) : 0;
  }
  const std::string handle = OpenPopup(rt, w.top, w.left, w.bottom, w.right, ToolkitColor(rt, kPopupColor), shadow);
  SayOnScreen(console, w.top, w.left + 1, "[MEMO PAD]");
  SayOnScreen(console, w.bottom, w.left + 1,
              options.edit ? "[ F10:SAVE | ESC:EXIT | F5:IMPORT |F6:EXPORT]" : "[ ESC:EXIT ]");

  // A text the table refused comes back into the editor, so that nothing
  // typed is lost; Esc gives it up.
  std::optional<std::string> refused;
  do {
    // Each pass assumes it is the last; an import, an export or a refused text sets this back to
    // false.
    pad.done = true;
    // Read again on each pass, so that text just imported shows up in the new editor.
    fields->ReadField(binding, &memo);
    TextEditor editor(rt, refused ? *refused : memo.text(), w.top + 1, w.left + 1, w.bottom - 1, w.right - 1);
    refused.reset();
    if (!options.edit) {
      editor.set_editable(false);
      editor.Run();
      break;
    }
    editor.set_user_function([&pad](Runtime& r, EditorMode mode, int line, int column) {
      return MemoPadKeyHandler(r, pad, mode, line, column);
    });
    editor.set_line_width(line_length);
    const std::string text = editor.Run();
    // In a do-while loop continue jumps to the condition, so done must be false for another pass.
    // The requests are dropped too: an import now would work on the old stored memo and not on the
    // refused text.
    if (editor.saved() && !StoreMemo(rt, binding, text)) {
      refused = text;
      pad.done = false;
      pad.import_requested = false;
      pad.export_requested = false;
      continue;
    }
    if (pad.import_requested) Import(rt, binding);
    if (pad.export_requested) Export(rt, text);
    pad.import_requested = false;
    pad.export_requested = false;
  } while (!pad.done);
  ClosePopup(rt, handle);
}

}  // namespace hal::ui
