/*
 * Edits one record through private memory variables, so apart from memo fields the table stays
 * unchanged until the user agrees to save. RunRecordEditor saves the screen, binds the keys and
 * calls Run, which positions the table, loads each chosen field into a variable and then loops
 * over the pages. For each page ShowPage declares the inputs, the form reader fills them and the
 * last key picks another page or the end. The variables outlive the pages, so typed values survive
 * paging until Save writes them back together. Memo fields take another path: F3 opens them
 * through placeholders that memo_names_ ties to field names.
 */
#include "ui/input/record_editor.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/core/fixed_width.h"
#include "runtime/core/scope_guard.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/abort_prompt.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/record_change_lock.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/input/edit_picture.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/input/navigation_key.h"
#include "ui/memo/memo_hot_key.h"
#include "ui/video/framed_box.h"

namespace hal::ui {

namespace {

constexpr int kLeft = 2;
constexpr int kRight = 78;
// Labels fill columns 3 to 17, so a value starts at column 18, or 19 for character and related
// fields. Input ends at column 76, inside the right border at 78.
constexpr int kLabelCol = 3;
constexpr size_t kLabelWidth = 15;
constexpr int kLastInputCol = 76;
constexpr std::string_view kLegendColor = "W+/R";
constexpr std::string_view kLegendTail = "|   F10 to Save it   |   ESC to Quit   ]";
constexpr std::string_view kMemoEditText = "(Memo Field - Press F3 to Edit)";
constexpr std::string_view kMemoAddText = " (Memo Field)";
constexpr std::string_view kRelatedAddText = "<related file>";
constexpr std::string_view kApptMemoNotice = "There is a MEMO attached to this record. ";

// A record number right-aligned in ten columns.
std::string RecordNumberText(double n) {
  // The width is a minimum: 42 gets eight blanks in front, while an eleven-digit number is printed
  // whole.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%10.0f", n);
  return buf;
}

// One field of the editor: how it is named, what it is, and the memory
// variable its value is edited in.
struct EditedField {
  std::string name;  // as the caller gave it
  std::string label;
  bool related = false;  // an expression over another table: shown only
  bool memo = false;
  // Keeps 'C' for a related field, whose type is not looked up; ShowPage therefore tests related
  // and memo before it looks at the type.
  char type = 'C';
  std::string variable;  // the private holding the value
};

// The same name without an alias of the current table ("NAME->LAST" ->
// "LAST").
std::string BareName(std::string_view name) {
  const size_t arrow = name.find("->");
  return std::string(arrow == std::string_view::npos ? name : name.substr(arrow + 2));
}

// Keeps references to the runtime and the options, so both must outlive it. Run has to call
// LoadFields before it sets top_ and bottom_, whose defaults depend on the number of fields.
class RecordEditor {
 public:
  RecordEditor(Runtime& rt, const RecordEditorOptions& options) : rt_(rt), options_(options) {}

  bool Run();

 private:
  void LoadFields();
  void ShowPage(int first, int last);
  bool Save();

  Runtime& rt_;
  const RecordEditorOptions& options_;
  std::vector<EditedField> fields_;
  // Entry k - 1 belongs to placeholder k. The F3 handler reads the list when the key is pressed,
  // so it must match the page on screen.
  std::vector<std::string> memo_names_;  // HOLD_N: the memo fields of the page
  int top_ = 0;
  int bottom_ = 0;
};

void RecordEditor::LoadFields() {
  WorkArea& area = rt_.work_areas().current();
  std::vector<std::string> names;
  if (options_.fields) {
    names = *options_.fields;
  } else {
    for (int k = 1; k <= area.record().FieldCount(); ++k) names.push_back(area.record().FieldName(k));
  }
  const std::string own_alias = area.alias() + "->";
  for (size_t k = 0; k < names.size(); ++k) {
    EditedField f;
    f.name = names[k];
    // A label list shorter than the field list is allowed; the remaining fields show their names.
    f.label = options_.labels && k < options_.labels->size() ? (*options_.labels)[k] : names[k];
    const std::string upper = AsciiUpper(f.name);
    // With the current table's alias NAME, "NAME->LAST" is an own field and is edited as LAST,
    // while "OTHER->FIELD" is related and only evaluated for display.
    f.related = upper.find('>') != std::string::npos && upper.find(own_alias) == std::string::npos;
    // Numbered by position in the whole list and not on the page, so page two does not reuse the
    // variables of page one.
    f.variable = "VALUES" + std::to_string(k + 1);
    Value value;
    if (f.related) {
      try {
        value = EvaluateText(rt_, f.name);
      } catch (const RuntimeFault&) {
        value = Value::Chars("");  // a related record that cannot be read shows nothing
      }
    } else {
      // FieldIndex counts from 0 and is negative for an unknown name, unlike FieldName above,
      // which counts from 1. An unknown name ends the editor with a fault before anything is
      // drawn.
      const int index = area.record().FieldIndex(BareName(upper));
      if (index < 0) throw RuntimeFault(FaultKind::kUndefined, "Variable does not exist: " + upper);
      f.type = area.record().fields()[static_cast<size_t>(index)].type;
      f.memo = f.type == 'M';
      area.record().ReadField(index, &value);
    }
    rt_.memvars().DeclarePrivate(f.variable) = value;
    fields_.push_back(std::move(f));
  }
}

void RecordEditor::ShowPage(int first, int last) {
  Console& console = rt_.console();
  WorkArea& area = rt_.work_areas().current();
  console.ClearRegion(top_ + 1, kLabelCol, bottom_ - 1, 77);
  // Placeholder numbers restart at 1 on each page, so the names of the page before must go or F3
  // would open the wrong memo.
  memo_names_.clear();
  int placeholders = 0;
  for (int k = first; k <= last; ++k) {
    const EditedField& f = fields_[static_cast<size_t>(k - 1)];
    const int row = top_ + 1 + (k - first);
    SayOnScreen(console, row, kLabelCol, FitToWidth(f.label, kLabelWidth));
    const int after = kLabelCol + static_cast<int>(kLabelWidth);
    const Value& value = *rt_.memvars().Find(f.variable);
    if (f.related) {
      SayOnScreen(console, row, after + 1, options_.appending ? std::string(kRelatedAddText) : ValueToText(value));
    } else if (f.memo) {
      if (options_.appending) {
        SayOnScreen(console, row, after, kMemoAddText);
      } else {
        SayOnScreen(console, row, after, kMemoEditText);
        // The key handler reads the number from the placeholder's last character, so it must stay
        // one digit. A tenth memo field on a page still shows its text but gets no input to stop
        // on.
        if (placeholders < kMemoPlaceholders) {
          ++placeholders;
          const std::string holder = std::string(kMemoPlaceholder) + std::to_string(placeholders);
          memo_names_.push_back(BareName(AsciiUpper(f.name)));
          DeclareGet(rt_, row, after + static_cast<int>(kMemoEditText.size()), holder, "Y");
        }
        if (area.alias() == "APPT") {
          Value comments;
          const int index = area.record().FieldIndex("COMMENTS");
          if (index >= 0) area.record().ReadField(index, &comments);
          const bool attached = index >= 0 && !comments.text().empty();  // at least one line
          // When nothing is attached, blanks of the same length wipe out a notice left by an
          // earlier page.
          SayOnScreen(console, bottom_ + 2, kLabelCol,
                      attached ? std::string(kApptMemoNotice) : std::string(kApptMemoNotice.size(), ' '));
        }
      }
    } else if (f.type == 'C') {
      const std::string bare = BareName(AsciiUpper(f.name));
      // The width is 76 - 19 + 1 = 58 columns, giving "@S58"; longer text scrolls inside them. The
      // special names below replace this picture.
      std::string picture = "@S" + std::to_string(kLastInputCol - (after + 1) + 1);
      if (bare == "USERID") picture = "@!";
      if (bare == "TIME" || bare == "ENDTIME") picture = "99:99";
      DeclareGet(rt_, row, after + 1, f.variable, picture);
    } else {
      DeclareGet(rt_, row, after, f.variable, EditPicture(value));
    }
  }
}

bool RecordEditor::Save() {
  WorkArea& area = rt_.work_areas().current();
  // The new record is appended here and not when the form opens, so leaving without a save adds
  // nothing to the table.
  if (options_.appending && !area.changes().AppendBlank()) {
    ShowMessage(rt_, {"The record could not be added."});
    return false;
  }
  std::vector<FieldValue> values;
  for (const EditedField& f : fields_) {
    // Related values belong to another table, and memos are stored by the memo pad, so neither is
    // written from here.
    if (f.related || f.memo) continue;
    values.push_back(FieldValue{BareName(AsciiUpper(f.name)), *rt_.memvars().Find(f.variable)});
  }
  // The values are written with order 0, so a changed key cannot move the record within the
  // controlling index meanwhile. The guard also covers a fault in ReplaceFields; running it by
  // hand puts the order back before the unlock and the message.
  const int order = area.indexes().order();
  area.indexes().SetOrder(0);
  ScopeGuard order_back([&area, order] { area.indexes().SetOrder(order); });
  const bool stored = area.changes().ReplaceFields(values);
  order_back.Run();
  if (options_.appending) area.changes().UnlockRecord(area.recno());  // stored: others may change it now
  if (!stored) ShowMessage(rt_, {"The record could not be saved."});
  return stored;
}

bool RecordEditor::Run() {
  WorkArea& area = rt_.work_areas().current();
  Console& console = rt_.console();
  Keyboard& keyboard = console.keyboard();
  // Must exist before the first DeclarePrivate, so that the placeholders and values belong to this
  // frame and not to the caller.
  MemvarStore::Frame frame(rt_.memvars(), "GENED");
  for (int k = 1; k <= kMemoPlaceholders; ++k) {
    rt_.memvars().DeclarePrivate(std::string(kMemoPlaceholder) + std::to_string(k)) = Value::Logical(false);
  }
  // An edit holds the record's lock from the start, so nobody changes it
  // under the form; an added record is locked by its append.
  std::optional<RecordChangeLock> lock;
  if (!options_.appending) {
    lock.emplace(rt_, area);
    if (!lock->held()) return false;
  }
  // One past the last record stands for a blank record, so LoadFields, which must come after this,
  // picks up empty values of the right types.
  if (options_.appending) area.Goto(area.LastRec() + 1);
  LoadFields();
  const int n = static_cast<int>(fields_.size());
  top_ = options_.top.value_or(std::max(1, 12 - n / 2));
  bottom_ = options_.bottom.value_or(std::min(top_ + 2 + n, 23));
  rt_.switches().exit_on_arrows = true;

  DrawFramedBox(console.screen(), top_, kLeft, bottom_, kRight, CurrentStandardAttribute(console), 0, 0, "");
  console.SetColor(kLegendColor);
  SayOnScreen(console, bottom_, 3, "[    \x18   \x19    " + std::string(kLegendTail));

  // Five fields give top 10, bottom 17 and 5 rows a page. Thirty give top 1, bottom 23 and 20
  // rows, hence pages 1-20 and 21-30. A box too low for any row still shows one field at a time.
  // With no fields the loop is skipped and nothing is saved.
  const int per_page = std::max(bottom_ - top_ - 2, 1);
  bool saved = false;
  int first = 1;
  while (n > 0) {
    if (options_.appending) {
      keyboard.RemoveHotKey(key::kF3);
      SayOnScreen(console, top_, 4, "[ ADDING RECORD " + RecordNumberText(area.LastRec() + 1.0) + " ]");
    } else {
      // The handler captures this editor, so the binding must be removed before any key is read
      // after the editor is gone; EditorHotKeys does that.
      keyboard.SetHotKey(
          key::kF3, [this](Runtime& r, const HotKeyContext& context) { HandleMemoHotKey(r, context, memo_names_); });
      SayOnScreen(console, top_, 4, "[ EDITING RECORD " + RecordNumberText(area.recno()) + " ]");
    }
    const int last = std::min(first + per_page - 1, n);
    ShowPage(first, last);
    FormReader(rt_).Read();
    // Drops this page's inputs, so the next Read does not edit them again beside the new ones.
    console.ClearGets();
    const std::string_view word = NavigationForKey(keyboard.last_key());
    if (word == kNavForward) {
      first = last < n ? last + 1 : 1;
    } else if (word == kNavBackward) {
      // Going back stops at the first field and does not wrap to the last page, unlike going
      // forward.
      first = std::max(first - per_page, 1);
    } else if (word == kNavEscape) {
      // When the user declines to abandon, first is unchanged and the same page is shown again
      // with the values typed so far.
      if (ConfirmAbandon(rt_)) break;
    } else {
      if (AskQuestion(rt_, "Save changes ?")) saved = Save();
      break;
    }
  }
  return saved;
}

// F10 and F3 are bound while the editor runs and unbound when it ends, also
// when it unwinds.
class EditorHotKeys {
 public:
  // F10 queues Ctrl-W, so the form ends with a key that NavigationForKey reports as a save.
  explicit EditorHotKeys(Runtime& rt) : keyboard_(rt.console().keyboard()) { BindKeyToCtrlW(rt, key::kF10); }
  ~EditorHotKeys() {
    keyboard_.RemoveHotKey(key::kF10);
    keyboard_.RemoveHotKey(key::kF3);
  }
  EditorHotKeys(const EditorHotKeys&) = delete;
  EditorHotKeys& operator=(const EditorHotKeys&) = delete;

 private:
  Keyboard& keyboard_;
};

}  // namespace

bool RunRecordEditor(Runtime& rt, const RecordEditorOptions& options) {
  if (!rt.work_areas().current().used()) return false;
  Console& console = rt.console();
  const std::string screen = console.screen().Save(0, 0, 24, 79);
  const std::string colour = console.SetColor("");
  StartToolkit(rt);
  console.SetCursorOn(true);
  bool saved = false;
  {
    // The block ends both objects before the screen is restored. The editor goes first, then the
    // bindings, with no key read in between.
    EditorHotKeys hot_keys(rt);
    RecordEditor editor(rt, options);
    saved = editor.Run();
  }
  console.screen().Restore(0, 0, 24, 79, screen);
  console.SetCursorOn(false);
  RestoreColor(console, colour);
  return saved;
}

}  // namespace hal::ui
