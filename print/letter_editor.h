// SFFL_EDIT and SFFL_F_L_U: the form-letter template editor, a full-screen
// text editor whose keys insert merge marks: F2 a field of the contact
// table chosen from a list (in proper case when asked), F3 the date mark;
// F1 shows help, F10 asks to save and leave, Esc asks to leave unsaved.
#ifndef HALDOR_PRINT_LETTER_EDITOR_H_
#define HALDOR_PRINT_LETTER_EDITOR_H_

#include <string>
#include <vector>

#include "runtime/widgets/text_editor.h"

namespace hal {

class Runtime;

// A field the F2 list offers.
struct LetterField {
  std::string name;         // as inserted in the mark
  std::string description;  // as listed
  std::string type;         // "C", "N", "D", "L", "M"
};

// The editor's key handler over the fields it offers.
class LetterEditorKeys {
 public:
  explicit LetterEditorKeys(std::vector<LetterField> fields);
  LetterEditorKeys(const LetterEditorKeys&) = delete;
  LetterEditorKeys& operator=(const LetterEditorKeys&) = delete;

  // SFFL_F_L_U: writes "  Line: nnnn" at (24, 6) and "  Col: nnnn" at
  // (24, 20) at every call; at the start returns 0; then by the last key:
  // F1 the help window until a key (0); F10 "Save changes and exit?" with
  // "Save and Exit" / "Don't Exit", the first queueing Ctrl-W (0); Esc "Exit
  // without saving?", YES 0 (the editor abandons), NO 32; F3 queues the date
  // mark (0); F2 the field list, queueing the chosen field's mark (32);
  // other keys 0.
  int operator()(Runtime& rt, EditorMode mode, int line, int column);

 private:
  void ShowHelp(Runtime& rt);
  void InsertField(Runtime& rt);

  std::vector<LetterField> fields_;
};

// SFFL_EDIT: edits `text` in rows 1-23, columns 1-78 with the line width
// `width`, insert mode on, in a single frame over the whole screen with the
// key legend on row 0; the screen is restored afterwards. Returns true and
// the edited text in `text` unless the editor was left without saving
// (Esc, confirmed).
bool EditLetterTemplate(Runtime& rt, std::string* text, int width, const std::vector<LetterField>& fields);

}  // namespace hal

#endif  // HALDOR_PRINT_LETTER_EDITOR_H_
