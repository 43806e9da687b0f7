// MEMOEDIT: a text editor in a window. The text is word-wrapped at the line
// width; a line break made by the wrap is stored as CP437 141 + LF (a soft
// break), a break the user typed as CR LF (a hard break). Soft breaks in the
// incoming text are dropped and the text wrapped again at this editor's
// line width.
//
// Keys: the arrows, Home and End (start and end of the line), PgUp and PgDn
// (a window of lines), Ctrl-Home and Ctrl-PgUp (start of the text),
// Ctrl-PgDn (end of the text), Ctrl-Left and Ctrl-Right (a word), Ins
// (insert or overwrite, the switch READINSERT() also sets), Enter (a new
// line), Backspace and Del (joining lines at their ends), Ctrl-Y (deletes
// the line), Ctrl-T (deletes the word to the right), Tab (blanks to the
// next multiple of four), Ctrl-W (ends, keeping the text), Esc (ends,
// giving back the text as it was).
//
// A user function is told about the start, about idle moments and about
// keys the editor does not handle itself, Ctrl-W and Esc included; it
// returns 0 for the editor's own handling of the key, 32 to ignore the key,
// or a key code from 1 to 31 to have the editor act as for that key (23
// saves, 27 abandons).
//
// Editing costs in proportion to the paragraph around the cursor, not to
// the whole text: only the lines whose wrap changes are wrapped again.
#ifndef HALDOR_RUNTIME_WIDGETS_TEXT_EDITOR_H_
#define HALDOR_RUNTIME_WIDGETS_TEXT_EDITOR_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hal {

class Runtime;

inline constexpr char kSoftBreak = '\x8D';  // CP437 141, followed by LF

// What the editor tells its user function.
enum class EditorMode {
  kIdle = 0,          // no key is waiting
  kKeyUnchanged = 1,  // a key the editor does not handle; the text is as it came
  kKeyChanged = 2,    // the same, the text has been changed
  kStart = 3,         // once, before the first key
};

// What the user function tells the editor (besides key codes 1 to 31).
enum EditorAction {
  kEditorDefault = 0,  // handle the key as the editor does
  kEditorIgnore = 32,  // drop the key
};

// Called with the mode and the cursor's line (1-based) and column
// (0-based); returns an EditorAction or a key code from 1 to 31. It may read
// LASTKEY(), queue keys and draw on the screen.
using EditorUserFunction = std::function<int(Runtime& rt, EditorMode mode, int line, int column)>;

class TextEditor {
 public:
  // An editor over `text` in the window (top, left) - (bottom, right),
  // editable, wrapping at the window's width, without a user function.
  TextEditor(Runtime& rt, std::string_view text, int top, int left, int bottom, int right);
  TextEditor(const TextEditor&) = delete;
  TextEditor& operator=(const TextEditor&) = delete;

  // Not editable: the keys that would change the text go to the user
  // function (without one, they are ignored).
  void set_editable(bool editable) { editable_ = editable; }
  void set_user_function(EditorUserFunction fn) { user_function_ = std::move(fn); }
  // The wrap width; 0 or less means the window's width. The text is wrapped
  // again. Widths beyond 4096 count as 4096.
  void set_line_width(int width);

  // Runs the editor until Ctrl-W (returns the edited text) or Esc (returns
  // the text as it came). A text saved without a change comes back exactly
  // as it came. A window with no rows or columns returns the text at once.
  std::string Run();

  // Whether Run() ended by saving (Ctrl-W) rather than abandoning (Esc).
  bool saved() const { return saved_; }
  // The cursor's line (1-based) and column (0-based).
  int line() const { return row_ + 1; }
  int column() const { return col_; }
  // The text as it stands, with soft and hard breaks.
  std::string Text() const;

 private:
  struct Line {
    std::string text;
    bool soft = false;  // the paragraph goes on in the next line
  };

  void Load(std::string_view text);
  size_t WrapPoint(std::string_view text) const;
  // Wraps the lines around `row` (whose text changed) again, from the line
  // before it when that one continues into it, until the wrap agrees with
  // the old lines again; keeps the cursor on the same character.
  void Reflow(int row);
  void Draw();
  // Handles one key; returns false when the editor does not handle it.
  bool Handle(int key);
  bool Move(int key);
  bool Edit(int key);
  void Insert(std::string_view chars);
  void DeleteLine();
  int LineLength(int row) const { return static_cast<int>(lines_[row].text.size()); }

  Runtime& rt_;
  std::string original_;
  std::vector<Line> lines_;
  int top_, left_, bottom_, right_;
  bool editable_ = true;
  EditorUserFunction user_function_;
  size_t width_;
  int row_ = 0;         // cursor line
  int col_ = 0;         // cursor column in the line's text
  int wanted_col_ = 0;  // the column Up and Down try to keep
  int first_row_ = 0;   // line on the window's top row
  int first_col_ = 0;   // text column at the window's left edge
  bool changed_ = false;
  bool saved_ = false;
  bool done_ = false;
};

// MEMOEDIT(text, t, l, b, r [, editable] [, user function] [, line width]):
// runs an editor and returns the resulting text. An empty `user_function`
// means none; a line width of 0 or less means the window's width.
std::string MemoEdit(Runtime& rt, std::string_view text, int top, int left, int bottom, int right, bool editable,
                     EditorUserFunction user_function, int line_width);

}  // namespace hal

#endif  // HALDOR_RUNTIME_WIDGETS_TEXT_EDITOR_H_
