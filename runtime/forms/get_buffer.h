// The text being edited in one GET: the value laid out through its picture,
// the cursor, and the typing rules of each template position. It knows
// nothing of keys or of the screen; the form reader drives it.
#ifndef HALDOR_RUNTIME_FORMS_GET_BUFFER_H_
#define HALDOR_RUNTIME_FORMS_GET_BUFFER_H_

#include <optional>
#include <string>
#include <string_view>

#include "runtime/lang/picture_format.h"
#include "runtime/lang/value.h"

namespace hal {

class GetBuffer {
 public:
  enum class TypeResult {
    kAccepted,  // the character was taken and the cursor moved on
    kFilled,    // taken, and it filled the last position
    kRefused,   // the position does not take that character
  };

  // Lays out `value` (character, number, date or logical) for editing
  // through a PICTURE text. `current_year` places two-digit years typed
  // into dates.
  GetBuffer(const Value& value, std::string_view picture, int current_year);
  GetBuffer(const GetBuffer&) = delete;
  GetBuffer& operator=(const GetBuffer&) = delete;

  // Lays out a new value (after a VALID changed the variable) and puts the
  // cursor on the first position.
  void Reset(const Value& value);

  // Types one character at the cursor, overwriting or, in insert mode,
  // pushing the rest of the field right (refused when that would push a
  // character out).
  TypeResult TypeChar(unsigned char c, bool insert);

  void Left();
  void Right();
  void Home();
  // To the position after the last character that is not blank.
  void End();
  void WordLeft();
  void WordRight();
  // Del: removes the character at the cursor, closing up the field.
  void Delete();
  // Backspace: removes the character left of the cursor.
  void Backspace();
  // Ctrl-Y: blanks the field from the cursor to its end.
  void ClearToEnd();
  // Ctrl-U: back to the value the field started with.
  void Undo();

  // The value the text stands for; nullopt when it stands for none (a date
  // that does not exist).
  std::optional<Value> ToValue() const;

  // The whole text as laid out (all positions, literals included).
  const std::string& text() const { return buf_; }
  // The part shown on the screen (the scrolled window of an @S field) and
  // the cursor's column within it.
  std::string Visible() const;
  int cursor_offset() const;
  // The number of screen columns the field takes.
  int display_width() const;
  // The cursor position in text(); text().size() when past the end.
  int pos() const { return pos_; }
  // Whether any key changed the text since the layout.
  bool changed() const { return changed_; }
  hal::Type type() const { return type_; }

 private:
  bool Editable(int i) const;
  int FirstEditable() const;
  int NextEditable(int from) const;  // first editable > from, or size when none
  int PrevEditable(int from) const;  // last editable < from, or -1
  // Whether the character may go into position `i`; `*put` is what to store.
  bool Accept(int i, unsigned char c, unsigned char* put) const;
  void ClearAll();
  void AlignDecimal();
  void Layout(const Value& value);

  Picture picture_;
  int current_year_;
  hal::Type type_ = hal::Type::kCharacter;
  std::string mask_;
  std::string buf_;
  std::string tail_;             // characters of a text beyond its template, kept as they were
  std::string original_;         // the layout of the starting value
  int width_ = Value::kNoWidth;  // a number's width and decimals as stored
  int decimals_ = 0;
  int pos_ = 0;
  mutable int offset_ = 0;  // first shown position of a scrolling field
  bool changed_ = false;
  bool untouched_ = true;  // no key yet: the first typed one may clear the field
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_FORMS_GET_BUFFER_H_
