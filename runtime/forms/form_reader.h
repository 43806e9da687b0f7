// Entry forms: @ ... GET declares fields, READ edits them.
//
// READ visits the pending GETs in order. Up and Down move between fields,
// Enter moves on, and typing the last position moves on too unless SET
// CONFIRM is on. Enter on the last field, PgUp, PgDn and Ctrl-W end the
// read; Up on the first and Down on the last end it only under READEXIT.
// Esc (under SET ESCAPE ON) abandons it: every variable gets back the value
// it had when the read began. A field is left only when its text makes a
// value (a real date) and its VALID condition holds; the value is stored
// before the condition is evaluated, so the condition sees it, and the field
// shows the variable again afterwards (a condition may change it).
//
// The cursor shows while a field is edited, whatever a screen before the
// form (or a hot key or VALID during it) did to it, and is put back as it
// was when the read ends.
#ifndef HALDOR_RUNTIME_FORMS_FORM_READER_H_
#define HALDOR_RUNTIME_FORMS_FORM_READER_H_

#include <string_view>
#include <vector>

#include "runtime/lang/get_field.h"

namespace hal {

class GetBuffer;
class Runtime;

// @ row, col GET name [PICTURE picture] [VALID condition]: resolves the
// variable or field (GetField::Resolve, which throws RuntimeFault for an
// unknown name), shows its value in the unselected colour and adds it to the
// pending GETs.
void DeclareGet(Runtime& rt, int row, int col, std::string_view name, std::string_view picture = {},
                std::string_view valid = {});

// Whether a read shows the cursor. Only an entry used as a hidden key wait
// (a field in black on black) keeps it as it is.
enum class ReadCursor { kShown, kAsItIs };

class FormReader {
 public:
  explicit FormReader(Runtime& rt, ReadCursor cursor = ReadCursor::kShown);
  FormReader(const FormReader&) = delete;
  FormReader& operator=(const FormReader&) = delete;

  // READ: edits the pending GETs (they are taken, so a VALID or a hot key
  // may run a form of its own) and returns true unless the read was
  // abandoned with Esc. Afterwards LASTKEY() is the key that ended it and
  // UPDATED() tells whether a value changed. With no pending GETs it returns
  // true at once.
  bool Read();

 private:
  enum class Move { kNext, kPrevious, kFirst, kEnd, kAbandon };

  // Edits one field until a key asks to leave it.
  Move Edit(const GetField& field, GetBuffer& buffer);
  // Stores the buffer into the field and checks its VALID condition.
  bool Leave(const GetField& field, GetBuffer& buffer);
  void Show(const GetField& field, GetBuffer& buffer, bool active);

  Runtime& rt_;
  const ReadCursor cursor_;
  bool message_shown_ = false;  // a scoreboard message waits to be cleared by the next key
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_FORMS_FORM_READER_H_
