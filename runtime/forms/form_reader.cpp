/*
 * Runs entry forms from declaration to stored values. DeclareGet() resolves and draws a field,
 * then queues it on the console; Read() takes the whole queue and visits its fields in a loop. For
 * each visit Edit() feeds keys to a fresh GetBuffer, and Leave() must store and accept the value
 * before Edit() hands back a direction to move in. Esc bypasses Leave(), and Read() then puts back
 * the values it captured at the start. The console holds the state shared with other code: the
 * pending fields, the current field's name and the updated flag.
 */
#include "runtime/forms/form_reader.h"

#include <memory>
#include <utility>

#include "runtime/core/date.h"
#include "runtime/forms/get_buffer.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"

namespace hal {

namespace {

// A clock that gives no positive day number falls back to 2000, so there is a year to place
// two-digit years by.
int CurrentYear(Runtime& rt) {
  int32_t today = rt.clock().Today();
  return today > 0 ? FromDayNumber(today).year : 2000;
}

// Whether two values show the same thing (a number's width aside).
bool SameValue(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Type::kNumber: return a.number() == b.number();
    case Type::kCharacter:
    case Type::kMemo: return a.text() == b.text();
    case Type::kDate: return a.day() == b.day();
    case Type::kLogical: return a.logical() == b.logical();
    default: return a == b;
  }
}

// Built anew on each visit, so the field shows what the variable holds now, even if another
// field's condition changed it meanwhile.
std::unique_ptr<GetBuffer> MakeBuffer(Runtime& rt, const GetField& field) {
  return std::make_unique<GetBuffer>(field.Read(rt), field.picture, CurrentYear(rt));
}

// Restores READVAR() when a read ends, also by an exception.
class ReadvarScope {
 public:
  explicit ReadvarScope(ReadState& state) : state_(state), saved_(state.readvar) {}
  ~ReadvarScope() { state_.readvar = saved_; }
  ReadvarScope(const ReadvarScope&) = delete;
  ReadvarScope& operator=(const ReadvarScope&) = delete;

 private:
  ReadState& state_;
  // A copy, because Read() overwrites the name for each field. When a condition runs a form of its
  // own, the outer field's name comes back afterwards.
  std::string saved_;
};

// Puts the cursor back on or off as it was when a read began, also when the
// read ends by an exception.
class CursorScope {
 public:
  explicit CursorScope(Console& console) : console_(console), was_on_(console.screen().cursor_on()) {}
  ~CursorScope() { console_.SetCursorOn(was_on_); }
  CursorScope(const CursorScope&) = delete;
  CursorScope& operator=(const CursorScope&) = delete;

 private:
  Console& console_;
  const bool was_on_;
};

}  // namespace

void DeclareGet(Runtime& rt, int row, int col, std::string_view name, std::string_view picture,
                std::string_view valid) {
  // Resolving and reading come before any drawing, so an exception here leaves the screen and the
  // pending list as they were.
  GetField field = GetField::Resolve(rt, name, row, col, picture, valid);
  GetBuffer buffer(field.Read(rt), field.picture, CurrentYear(rt));
  Console& console = rt.console();
  console.screen().PutText(row, col, buffer.Visible(), console.colors().unselected());
  console.screen().SetCursor(row, col + buffer.display_width());
  console.pending_gets().push_back(std::move(field));
}

FormReader::FormReader(Runtime& rt, ReadCursor cursor) : rt_(rt), cursor_(cursor) {}

void FormReader::Show(const GetField& field, GetBuffer& buffer, bool active) {
  Console& console = rt_.console();
  const ColorSetting& colors = console.colors();
  std::string visible = buffer.Visible();
  console.screen().PutText(field.row, field.col, visible, active ? colors.enhanced() : colors.unselected());
  if (active) console.screen().SetCursor(field.row, field.col + buffer.cursor_offset());
}

bool FormReader::Read() {
  Console& console = rt_.console();
  // Taking the list out of the console lets a nested form queue and read its own fields without
  // touching these. The clear() makes the moved-from vector certain to be empty.
  std::vector<GetField> fields = std::move(console.pending_gets());
  console.pending_gets().clear();
  ReadState& state = console.read_state();
  // Reset before the empty check, so a read without fields also reports no update.
  state.updated = false;
  if (fields.empty()) return true;
  ReadvarScope readvar_scope(state);
  CursorScope cursor_scope(console);

  // Captured before any editing; used both to undo an abandoned read and to decide whether
  // anything was updated.
  std::vector<Value> originals;
  originals.reserve(fields.size());
  for (const GetField& f : fields) originals.push_back(f.Read(rt_));

  bool abandoned = false;
  size_t i = 0;
  for (;;) {
    const GetField& field = fields[i];
    state.readvar = field.name;
    std::unique_ptr<GetBuffer> buffer = MakeBuffer(rt_, field);
    Move move = Edit(field, *buffer);
    if (move == Move::kAbandon) {
      abandoned = true;
      Show(field, *buffer, false);
      break;
    }
    Show(field, *buffer, false);
    if (move == Move::kEnd) break;
    if (move == Move::kFirst) {
      i = 0;
    } else if (move == Move::kNext) {
      // From the last field Enter, Tab or a filled field ends the read. Down does so only with
      // exit_on_arrows; otherwise i stays and the same field is edited again with a new buffer.
      if (i + 1 < fields.size()) {
        ++i;
      } else if (console.keyboard().last_key() != key::kDown || rt_.switches().exit_on_arrows) {
        break;
      }
    } else if (move == Move::kPrevious) {
      if (i > 0) {
        --i;
      } else if (rt_.switches().exit_on_arrows) {
        break;
      }
    }
  }

  // Fields left earlier have already stored their values, so each one is written back and redrawn,
  // not just the one where Esc was pressed.
  if (abandoned) {
    for (size_t k = 0; k < fields.size(); ++k) {
      fields[k].Write(rt_, originals[k]);
      GetBuffer shown(originals[k], fields[k].picture, CurrentYear(rt_));
      console.screen().PutText(fields[k].row, fields[k].col, shown.Visible(), console.colors().unselected());
    }
    return false;
  }
  // Compares final values with the starting ones: a value changed and later changed back does not
  // count, while a change made by a condition does.
  for (size_t k = 0; k < fields.size(); ++k) {
    if (!SameValue(fields[k].Read(rt_), originals[k])) state.updated = true;
  }
  return true;
}

// Returns false to keep the user in the field. An unusable text stores nothing, but a value
// refused by its condition has already been stored and stays in the variable while editing goes
// on.
bool FormReader::Leave(const GetField& field, GetBuffer& buffer) {
  Console& console = rt_.console();
  std::optional<Value> value = buffer.ToValue();
  if (!value) {
    console.ShowScoreboard("Invalid date");
    message_shown_ = true;
    if (rt_.switches().bell) console.Bell();
    buffer.Home();
    return false;
  }
  // Only a field whose text was changed is stored: leaving one untouched
  // writes nothing (a record stays clean).
  if (buffer.changed() && !SameValue(field.Read(rt_), *value)) field.Write(rt_, *value);
  bool ok = true;
  if (!field.valid.empty() && console.condition_checker()) {
    ok = console.condition_checker()(rt_, field.valid);
  }
  // The condition may have changed the variable (a lookup that fills it in).
  // Shown again from the variable: numbers realigned, and whatever the
  // condition put there.
  buffer.Reset(field.Read(rt_));
  return ok;
}

// Returns only on Esc or after Leave() has accepted the field; other keys go round the loop, which
// redraws the field first.
FormReader::Move FormReader::Edit(const GetField& field, GetBuffer& buffer) {
  Console& console = rt_.console();
  Switches& sw = rt_.switches();
  if (sw.insert) console.ShowInsertState();
  for (;;) {
    Show(field, buffer, true);
    // Again before every key: a hot key or a VALID may have hidden it.
    if (cursor_ == ReadCursor::kShown) console.SetCursorOn(true);
    int k = console.keyboard().WaitKey(field.name);
    // The message stays up until a key arrives, then is blanked before that key is handled.
    if (message_shown_) {
      console.ShowScoreboard("            ");
      message_shown_ = false;
    }
    Move move;
    bool leave = false;
    switch (k) {
      case key::kEsc:
        // With the switch off, Esc is swallowed and editing goes on.
        if (!sw.escape) continue;
        return Move::kAbandon;
      case key::kEnter:
      case key::kDown:
      case key::kTab:
        move = Move::kNext;
        leave = true;
        break;
      case key::kUp:
      case key::kShiftTab:
        move = Move::kPrevious;
        leave = true;
        break;
      case key::kPgUp:
      case key::kPgDn:
      case key::kCtrlW:
        move = Move::kEnd;
        leave = true;
        break;
      case key::kCtrlHome:
        move = Move::kFirst;
        leave = true;
        break;
      case key::kLeft: buffer.Left(); continue;
      case key::kRight: buffer.Right(); continue;
      case key::kHome: buffer.Home(); continue;
      case key::kEnd: buffer.End(); continue;
      case key::kCtrlLeft: buffer.WordLeft(); continue;
      case key::kCtrlRight: buffer.WordRight(); continue;
      case key::kDel: buffer.Delete(); continue;
      case key::kBackspace: buffer.Backspace(); continue;
      case key::kCtrlY: buffer.ClearToEnd(); continue;
      case key::kCtrlU: buffer.Undo(); continue;
      case key::kIns:
        sw.insert = !sw.insert;
        console.ShowInsertState();
        continue;
      default: {
        if (k < 32 || k > 255) continue;  // keys a field has no use for
        GetBuffer::TypeResult r = buffer.TypeChar(static_cast<unsigned char>(k), sw.insert);
        if (r == GetBuffer::TypeResult::kRefused && sw.bell) console.Bell();
        if (r != GetBuffer::TypeResult::kFilled) continue;
        if (sw.bell) console.Bell();
        // Under confirm the cursor rests past the last position, where further characters are
        // refused, until a key asks to leave.
        if (sw.confirm) continue;
        move = Move::kNext;
        leave = true;
        // Moving on by typing counts like Enter, also on the last field.
        console.keyboard().set_last_key(k);
        break;
      }
    }
    if (leave) {
      // Draws the last typed character, which the loop has not shown yet, before a condition runs.
      Show(field, buffer, true);
      // When the field is refused the chosen move is dropped, and the next key decides afresh.
      if (Leave(field, buffer)) return move;
    }
  }
}

}  // namespace hal
