/*
 * Carries out the keys pressed in a table browse, one call per key. The call operator first brings
 * the deletion mark up to date, then either draws the record header and returns, or hands the last
 * key to the method for it. Each method's result tells the browser to stop, go on, or read the
 * records again. Edits to the current record's fields made here run through Change, so that a hook
 * can wrap them. Editing compares KeyValue before and after, because a changed index key can move
 * the record to another row.
 */
#include "find/table_view_keys.h"

#include <algorithm>

#include "find/cell_edit_hint.h"
#include "find/navigation_help.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/lang/number_format.h"
#include "runtime/lang/picture_format.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/text_editor.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/named_variable_form.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/record_change_lock.h"
#include "ui/helpers/color_attribute.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/input/edit_picture.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/input/record_editor.h"
#include "ui/records/record_deletion.h"
#include "ui/records/work_area_mark.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

// The private variables the two small forms edit.
constexpr const char* kGotoVariable = "goto_rec";
constexpr const char* kCellVariable = "cell_value";
constexpr int kHeadingWidth = 15;

// A value as the vertical view lists it.
std::string VerticalText(const Value& value) {
  if (value.type_code()[0] == 'C') return std::string(TrimLeadingBlanks(value.text()));
  if (value.is_date()) return DateToText(value.day());
  if (value.is_number()) return std::string(TrimLeadingBlanks(NumberToText(value)));
  if (value.is_logical()) return value.logical() ? "True" : "False";
  // A value of none of the kinds tested above gives an empty text, so its line shows the heading
  // alone.
  return "";
}

}  // namespace

// Both endings are 11 characters long, so the header of a live record wipes out the "[Deleted]"
// that an earlier one left on the screen.
std::string RecordHeader(long recno, bool deleted) {
  return "[Record # " + Transform(Value::Number(static_cast<double>(recno)), kRecordNumberPicture) + "]" +
         (deleted ? "  [Deleted]" : std::string(11, ' '));
}

// args and hooks are kept as references and must outlive the handler; the columns are its own.
TableViewKeyHandler::TableViewKeyHandler(Runtime& rt, const TableViewArgs& args, const TableViewHooks& hooks,
                                         std::vector<TableViewColumn> columns)
    : rt_(rt), args_(args), hooks_(hooks), columns_(std::move(columns)) {}

int TableViewKeyHandler::operator()(BrowseMode mode, int column) {
  Console& console = rt_.console();
  WorkArea& area = rt_.work_areas().current();
  // The column counts from 1 and is forced into range: with 5 columns, 0 gives index 0 and 9 gives
  // index 4. There must be at least one column, since clamp needs an upper bound no lower than 1.
  const size_t index = static_cast<size_t>(std::clamp(column, 1, static_cast<int>(columns_.size())) - 1);
  const TableViewColumn current = columns_[index];
  const std::optional<std::string> popup = ui::ToolkitColor(rt_, ui::kPopupColor);
  const int attr = popup ? ui::StandardAttribute(*popup) : console.colors().standard();
  // Past the last record the deleted flag is not asked for, and the mark shows as blanks.
  const bool deleted = !area.eof() && area.cursor().deleted();
  // CellEdit opens its field at the console's position, so the position found here is put back
  // before a key is acted on.
  const int row = console.Row();
  const int col = console.Col();
  console.screen().PutText(23, 68, deleted ? "Un" : "  ", static_cast<uint8_t>(attr));
  // The first call ends here whatever its mode, so a key left over from before the browse is not
  // taken as a command.
  if (first_call_ || mode == BrowseMode::kIdle) {
    first_call_ = false;
    console.screen().PutText(1, 5, RecordHeader(static_cast<long>(area.recno()), deleted), static_cast<uint8_t>(attr));
    console.SetPosition(row, col);
    return kBrowseContinue;
  }
  console.SetPosition(row, col);

  const int key = console.keyboard().last_key();
  const bool on_record = !area.eof();
  switch (key) {
    case 'Q':
    case key::kEsc: return ui::AskQuestion(rt_, "Quit    ") ? kBrowseEnd : kBrowseContinue;
    case key::kF1: ShowNavigationHelp(rt_); return kBrowseContinue;
    case 'G':
    case 'g': return Goto();
    case 'L':
    case 'l': return Locate();
    case 'D':
    case 'd':
      if (!args_.add_ok || !on_record) return kBrowseContinue;
      // The mark is made inside the change, so it exists only if the change is really run. The
      // view is read again whatever the outcome.
      Change([&] {
        ui::WorkAreaMark mark(area);
        ui::AskDeleteOrRecall(rt_, mark);
      });
      return kBrowseRefresh;
    case 'E':
    case 'e': return args_.add_ok && on_record ? EditRecord() : kBrowseContinue;
    case 'V':
    case 'v': return VerticalView(static_cast<int>(index) + 1);
    case 'A':
    case 'a': return args_.add_ok ? AddRecord() : kBrowseContinue;
    // Unlike 'Q' and Esc, the small letter asks at a fixed place, row 10 and column 10.
    case 'q': {
      ui::AskQuestionOptions at;
      at.top = 10;
      at.left = 10;
      return ui::AskQuestion(rt_, "Quit    ?", at) ? kBrowseEnd : kBrowseContinue;
    }
    case key::kEnter:
      if (!args_.add_ok || !on_record) return kBrowseContinue;
      return IsMemo(current) ? MemoEdit(current) : CellEdit(current);
    default: return kBrowseContinue;
  }
}

int TableViewKeyHandler::Goto() {
  MemvarStore::Frame frame(rt_.memvars(), "DB_FRU");
  rt_.memvars().DeclarePrivate(kGotoVariable) = Value::Number(1);
  const ui::NamedVariableField field{"Go to record #   :", kGotoVariable, "999999"};
  ui::EditNamedVariables(rt_, std::span(&field, 1));
  const Value* wanted = rt_.memvars().Find(kGotoVariable);
  WorkArea& area = rt_.work_areas().current();
  // A number outside the table leaves the record where it is: in a table of 120 records, 0 and 121
  // are both ignored, and in an empty table even the preset 1 is.
  if (wanted != nullptr && wanted->is_number() && wanted->number() >= 1 && wanted->number() <= area.LastRec()) {
    area.Goto(static_cast<uint32_t>(wanted->number()));
  }
  rt_.console().SetCursorOn(false);
  return kBrowseRefresh;
}

int TableViewKeyHandler::Locate() {
  if (hooks_.locate) hooks_.locate(rt_);
  rt_.console().SetCursorOn(false);
  return kBrowseContinue;
}

// Contacts and other tables each use their own hook if it is set; without it, both fall back to
// the general record editor. The edit_record hook itself says whether to read again, while the
// other two ways rely on the index key.
int TableViewKeyHandler::EditRecord() {
  Console& console = rt_.console();
  console.SetCursorOn(true);
  const std::string key = KeyValue();
  // Lifted while the editor runs, so that F10 reaches it as a plain key.
  console.keyboard().RemoveHotKey(key::kF10);
  int result = kBrowseContinue;
  if (Contacts() && hooks_.edit_contact) {
    const std::string image = console.screen().Save(0, 0, 24, 79);
    console.Clear();
    hooks_.edit_contact(rt_);
    console.screen().Restore(0, 0, 24, 79, image);
    // In record order both keys are "", so the view is not read again.
    if (KeyValue() != key) result = kBrowseRefresh;
  } else if (!Contacts() && hooks_.edit_record) {
    if (hooks_.edit_record(rt_)) result = kBrowseRefresh;
  } else if (ui::RunRecordEditor(rt_) && KeyValue() != key) {
    result = kBrowseRefresh;
  }
  // From now on F10 asks to quit, as Esc does.
  ui::BindKeyToEsc(rt_, key::kF10);
  console.SetCursorOn(false);
  return result;
}

int TableViewKeyHandler::AddRecord() {
  Console& console = rt_.console();
  console.SetCursorOn(true);
  int result = kBrowseContinue;
  if (Contacts() && hooks_.add_contact) {
    const std::string image = console.screen().Save(0, 0, 24, 79);
    console.Clear();
    console.keyboard().RemoveHotKey(key::kF10);
    hooks_.add_contact(rt_);
    console.screen().Restore(0, 0, 24, 79, image);
  } else if (!Contacts() && hooks_.add_record) {
    if (hooks_.add_record(rt_)) result = kBrowseRefresh;
  } else {
    ui::RecordEditorOptions appending;
    appending.appending = true;
    if (ui::RunRecordEditor(rt_, appending)) {
      result = kBrowseRefresh;
      console.keyboard().StuffKey(key::kCtrlHome);
    }
  }
  ui::BindKeyToEsc(rt_, key::kF10);
  console.SetCursorOn(false);
  return result;
}

int TableViewKeyHandler::VerticalView(int column) {
  Console& console = rt_.console();
  WorkArea& area = rt_.work_areas().current();
  Value lines = Value::NewArray(columns_.size());
  for (size_t k = 0; k < columns_.size(); ++k) {
    std::string line = columns_[k].heading;
    // Short headings are padded so that the values line up; a longer one is kept whole and pushes
    // its value to the right.
    if (line.size() < kHeadingWidth) line.resize(kHeadingWidth, ' ');
    line += VerticalText(area.GetField(columns_[k].field));
    lines.array().at(k + 1) = Value::Chars(line);
  }
  const std::string box = ui::OpenPopup(rt_, 21, 20, 23, 60, kVerticalViewColor);
  ui::SayOnScreen(console, 22, 24, "Press ESC to Quit Vertical View");
  const int chosen = ui::PickFromArray(rt_, lines, 5, 10, 20, 75);
  console.SetCursorOn(false);
  if (chosen > 0 && chosen != column) {
    const int key = chosen > column ? key::kRight : key::kLeft;
    for (int k = 0; k < std::abs(chosen - column); ++k) console.keyboard().StuffKey(key);
  }
  ui::ClosePopup(rt_, box);
  return kBrowseContinue;
}

int TableViewKeyHandler::MemoEdit(const TableViewColumn& column) {
  Console& console = rt_.console();
  WorkArea& area = rt_.work_areas().current();
  console.SetCursorOn(true);
  const std::string box = ui::OpenPopup(rt_, 5, 10, 20, 50, ui::ToolkitColor(rt_, ui::kPopupColor));
  ui::SayOnScreen(console, 5, 24, "[MEMO FIELD EDIT]");
  ui::SayOnScreen(console, 20, 15, "<F-10 TO SAVE | ESC TO EXIT>");
  ui::RecordChangeLock lock(rt_, area);
  if (!lock.held()) return kBrowseContinue;
  // Read under the lock, so the text edited and compared is the record's current one.
  const std::string before = area.GetField(column.field).text();
  // The hal:: is needed, as the method's own name would otherwise hide the function.
  const std::string after = hal::MemoEdit(rt_, before, 6, 11, 19, 49, true, {}, 0);
  if (after != before) Change([&] { area.changes().Replace(column.field, Value::Memo(after)); });
  ui::ClosePopup(rt_, box);
  console.SetCursorOn(false);
  return kBrowseContinue;
}

int TableViewKeyHandler::CellEdit(const TableViewColumn& column) {
  Console& console = rt_.console();
  WorkArea& area = rt_.work_areas().current();
  const std::string key = KeyValue();
  ui::RecordChangeLock lock(rt_, area);
  if (!lock.held()) return kBrowseContinue;
  console.SetCursorOn(true);
  MemvarStore::Frame frame(rt_.memvars(), "DB_FRU");
  const Value original = area.GetField(column.field);
  rt_.memvars().DeclarePrivate(kCellVariable) = original;
  const std::string color = console.SetColor(ui::ToolkitColor(rt_, ui::kPopupColor).value_or(""));
  // Saved before the hint and the field are drawn, so that restoring it removes both.
  const std::string image = console.screen().Save(0, 0, 24, 79);
  const int row = console.Row();
  const int col = console.Col();
  ShowCellEditHint(rt_);
  console.ClearGets();
  DeclareGet(rt_, row, col, kCellVariable, ui::EditPicture(rt_, column.field));
  const bool kept = FormReader(rt_).Read();
  console.ClearGets();
  console.SetColor(color);
  console.screen().Restore(0, 0, 24, 79, image);
  const Value* edited = rt_.memvars().Find(kCellVariable);
  // An abandoned or unchanged edit never reaches Change, so the hook is not called for nothing.
  if (kept && edited != nullptr && !(*edited == original)) {
    Change([&] {
      if (!area.changes().Replace(column.field, *edited)) ui::ShowMessage(rt_, {"The value does not fit this field"});
    });
  }
  console.SetCursorOn(false);
  return KeyValue() != key ? kBrowseRefresh : kBrowseContinue;
}

// The callers' changes capture local variables by reference, so a hook must run the change before
// it returns and not store it.
bool TableViewKeyHandler::Change(const std::function<void()>& change) {
  if (!Contacts() && hooks_.change_record) return hooks_.change_record(rt_, change);
  change();
  return true;
}

bool TableViewKeyHandler::IsMemo(const TableViewColumn& column) const {
  const WorkArea& area = rt_.work_areas().current();
  const int field = area.record().FieldIndex(column.field);
  // An unknown field name gives a negative index and counts as no memo, which sends Enter to
  // CellEdit.
  return field >= 0 && area.record().fields()[static_cast<size_t>(field)].type == 'M';
}

// Evaluates the index expression afresh on the current record, so calls before and after an edit
// can differ. With an index on LNAME, turning Smith into Jones changes the result, while editing
// another field does not. The key is turned into text so that keys of different types compare
// alike.
std::string TableViewKeyHandler::KeyValue() const {
  WorkArea& area = rt_.work_areas().current();
  const std::string text = area.indexes().IndexKey(0);
  if (text.empty()) return "";
  return ValueToText(Expression::Compile(rt_, text)->Evaluate(rt_));
}

}  // namespace hal
