#include "todo/todo_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "find/lookup_list_dialog.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/date_words.h"
#include "runtime/core/fault.h"
#include "runtime/core/fixed_width.h"
#include "runtime/core/write_failure.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/table_packing.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/browse_columns.h"
#include "runtime/widgets/table_browser.h"
#include "runtime/widgets/text_editor.h"
#include "runtime/widgets/work_area_cursor.h"
#include "todo/todo_table.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/vertical_menu.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/records/record_deletion.h"
#include "ui/records/work_area_mark.h"
#include "ui/video/frame_string.h"

namespace hal {

namespace {

// The browser's window and the detail panel's places.
constexpr int kBrowseTop = 1, kBrowseLeft = 1, kBrowseBottom = 14, kBrowseRight = 78;
// The value columns follow from the label texts, which are written at column 1. "Item........" is
// 12 characters, so its value starts at 13; "Priority.." ends 36 characters into the field labels,
// so its value starts at 37. Change labels and columns together.
constexpr int kItemRow = 16, kFieldRow = 17, kValueCol = 13;
constexpr int kPriorityCol = 37, kDobyCol = 51, kDoneCol = 69;
constexpr int kLongTop = 19, kLongBottom = 21, kLongWidth = 78;

// The entry form's variables, each "M" + its field.
struct FormField {
  const char* variable;
  const char* field;
  int row, col;
  const char* picture;
  const char* lookup;  // the expression F2 lists
};
constexpr FormField kForm[] = {
    {"MITEM", "ITEM", kItemRow, kValueCol, "", "ITEM"},
    {"MCATEGORY", "CATEGORY", kFieldRow, kValueCol, "", "CATEGORY"},
    {"MPRIORITY", "PRIORITY", kFieldRow, kPriorityCol, "", "PRIORITY"},
    {"MDOBY", "DOBY", kFieldRow, kDobyCol, "", "dtoc(todo->doby)"},
    {"MDONE", "DONE", kFieldRow, kDoneCol, "Y", "iif(todo->done,[Y],[N])"},
};

// A write the disk refused (full, an I/O error) or one refused because the
// table is damaged, or was found so by the write: what was typed is still
// at hand and can be saved again or given up.
bool IsRefusedWrite(const RuntimeFault& fault) {
  // Form() and LongDescription() offer the text again when this is true and rethrow the fault when
  // it is false.
  return dynamic_cast<const WriteFailure*>(&fault) != nullptr || fault.kind() == FaultKind::kData;
}

std::string Color(Runtime& rt, std::string_view name) { return ui::ToolkitColor(rt, name).value_or(""); }

// The item picture shows 30 characters of a 60-character field, so the "*" of a deleted task
// pushes one character out of view; the panel below shows the item in full. The date and the
// logical field are turned into text by their expressions.
std::vector<BrowseColumn> TodoColumns(Runtime& rt) {
  // FILLEMUP: the columns, their headings and pictures.
  return CompileBrowseColumns(
      rt, {"iif(deleted(),[*]+Item,Item)", "Category", "Priority", "dtoc(doby)", "iif(done,[Yes],[No ])"},
      {std::string(30, 'X'), std::string(10, 'X'), "", "", ""}, {"Item", "Category", "Priority", "Do by", "Done"});
}

// Holds references only, so the runtime, the open work area and the hooks must outlive it. One
// object serves one visit to the list.
class TodoManager {
 public:
  TodoManager(Runtime& rt, WorkArea& area, const TodoHooks& hooks)
      : rt_(rt), console_(rt.console()), area_(area), hooks_(hooks) {}

  // A browser ends for two reasons. After Order() or a newly set filter done_ is still false, and
  // the next pass builds a fresh cursor and browser over the changed view; after Leave() done_ is
  // true and the loop stops.
  void Run() {
    DrawScreen();
    while (!done_) {
      console_.SetColor(Color(rt_, ui::kPopupColor));
      WorkAreaCursor cursor(area_);
      TableBrowser browser(rt_, cursor, kBrowseTop, kBrowseLeft, kBrowseBottom, kBrowseRight, TodoColumns(rt_));
      browser.set_heading_separator("\xC4");
      browser.set_user_function([this](Runtime&, BrowseMode mode, int column) { return Keys(mode, column); });
      browser.Run();
    }
  }

 private:
  void DrawScreen() {
    console_.Clear();
    console_.SetColor(Color(rt_, ui::kNormalColor));
    const std::string frame(ui::EffectiveFrame(ui::ToolkitColor(rt_, ui::kFrameCharacters).value_or("")));
    // The two boxes share row 15, and the browser window (rows 1 to 14, columns 1 to 78) lies just
    // inside the upper one. Title and joints are written after the boxes because they replace
    // border characters.
    console_.Box(0, 0, 15, 79, frame);
    console_.Box(15, 0, 24, 79, frame);
    console_.Say(0, 2, kTodoTitle);
    // In the PC character set 0xC3 and 0xB4 are the left and right tee and 0xC4 is the horizontal
    // line, so rows 15 and 22 join the side borders.
    console_.Say(15, 0, "\xC3");
    console_.Say(15, 79, "\xB4");
    console_.Say(22, 0, "\xC3" + std::string(78, '\xC4') + "\xB4");
    console_.Say(23, 2, kTodoLegend);
    DrawLabels();
  }

  void DrawLabels() {
    console_.Say(kItemRow, 1, kTodoItemLabel);
    console_.Say(kFieldRow, 1, kTodoFieldLabels);
  }

  // TODOUDF.
  int Keys(BrowseMode mode, int column) {
    // Outside a key exception the panel is redrawn only when the browser is idle or has no rows;
    // other modes pass without work.
    if (mode != BrowseMode::kException) {
      if (mode == BrowseMode::kIdle || mode == BrowseMode::kEmpty) ShowPanel();
      return kBrowseContinue;
    }
    // Commands that may change what the rows show ask for a refresh. Those that replace the view
    // end the browser, and Filter() picks its own code because clearing a filter keeps the browser
    // running.
    switch (console_.keyboard().last_key()) {
      case 'P':
      case 'p': Print(); return kBrowseContinue;
      case 'Q':
      case 'q':
      case key::kEsc: Leave(); return kBrowseEnd;
      case 'O':
      case 'o': Order(); return kBrowseEnd;
      case 'F':
      case 'f': return Filter();
      case 'D':
      case 'd': Delete(); return kBrowseRefresh;
      case 'A':
      case 'a':
      case 'E':
      case 'e':
      case key::kEnter: Form(column); return kBrowseRefresh;
      case 'M':
      case 'm': LongDescription(); return kBrowseContinue;
      default: return kBrowseContinue;
    }
  }

  // The detail panel: the long description read-only and the fields shown
  // as form fields, in the normal colour.
  void ShowPanel() {
    // The browser is still active while the panel is drawn, so the cursor position and the popup
    // colour it works with are put back at the end.
    const int row = console_.Row(), col = console_.Col();
    console_.SetColor(Color(rt_, ui::kNormalColor));
    ShowLongDescription();
    LoadForm(area_.eof() ? TodoItem{} : CurrentTodoItem(area_));
    console_.ClearGets();
    for (const FormField& f : kForm) DeclareGet(rt_, f.row, f.col, f.variable, f.picture);
    // Declaring the fields is enough to display them. They are cleared at once so that no later
    // read picks them up as editable fields.
    console_.ClearGets();
    console_.SetColor(Color(rt_, ui::kPopupColor));
    console_.SetPosition(row, col);
  }

  void ShowLongDescription() {
    const Value text = area_.eof() ? Value::Chars("") : area_.GetField("LONG_DESC");
    // Only the first three wrapped lines have a row in the panel. Rows without a line are
    // overwritten with 78 blanks, which removes the text of the task shown before.
    const std::vector<std::string> lines = WrapMemo(TextOrEmpty(text), kLongWidth);
    for (int r = kLongTop; r <= kLongBottom; ++r) {
      const size_t i = static_cast<size_t>(r - kLongTop);
      console_.Say(r, 1, i < lines.size() ? lines[i] : std::string(kLongWidth, ' '));
    }
  }

  void LoadForm(const TodoItem& task) {
    MemvarStore& vars = rt_.memvars();
    // The widths 60, 10 and 2 are those of ITEM, CATEGORY and PRIORITY in kTodoStructure and must
    // change with it. Padding gives a blank new task entry fields of full width.
    vars.DeclarePrivate("MITEM") = Value::Chars(FitToWidth(task.item, 60));
    vars.DeclarePrivate("MCATEGORY") = Value::Chars(FitToWidth(task.category, 10));
    vars.DeclarePrivate("MPRIORITY") = Value::Chars(FitToWidth(task.priority, 2));
    vars.DeclarePrivate("MDOBY") = Value::Date(task.doby);
    vars.DeclarePrivate("MDONE") = Value::Logical(task.done);
  }

  std::string TextOf(const char* variable) {
    // A variable that is missing or holds something other than text reads as an empty string.
    const Value* v = rt_.memvars().Find(variable);
    return v != nullptr && v->is_text() ? v->text() : std::string();
  }

  void Print() {
    const std::string options[] = {"Category", "Priority", "Date"};
    const int order = ui::VerticalMenu(rt_, "Order of list: ", options);
    if (order == 0) return;
    area_.indexes().SetOrder(order);
    if (hooks_.print_list) {
      // The contact query does not choose tasks.
      MemvarStore::Frame frame(rt_.memvars(), "TODOUDF");
      rt_.memvars().DeclarePrivate("QUERY_EXP") = Value::Chars("");
      hooks_.print_list(rt_);
    }
    area_.indexes().SetOrder(1);
  }

  void Leave() {
    console_.Clear();
    // Packing waits until the user leaves, so marked tasks can still be recalled while the list is
    // open.
    if (need_pack_) Pack();
    console_.Clear();
    done_ = true;
  }

  void Pack() {
    console_.SetPosition(0, 0);
    // kPacking.data() serves as a C string here, which holds because the constant is initialised
    // from a whole literal.
    for (const char* line :
         {"", "", "", "", kPacking.data(), "", "           Permanently removing records flagged for deletion,",
          "           and reindexing the database index files.... "}) {
      console_.WriteText("\r\n");
      console_.WriteText(line);
    }
    bool packed = false;
    try {
      // The result is false when exclusive use was not obtained. A fault raised while packing is
      // reported and swallowed, so Leave() still goes on to end the manager.
      packed = WithExclusiveUse(area_, [](WorkArea& a) { a.table_commands().Pack(); });
    } catch (const RuntimeFault& fault) {
      ui::ShowMessage(rt_, {"TODO.DBF could not be packed:", fault.description().substr(0, 60)});
      return;
    }
    if (!packed) {
      ui::ShowMessage(
          rt_, {"Another user has TODO.DBF open: it was not packed.", "The tasks marked for deletion stay marked."});
      return;
    }
    // Holds the packing text on screen for a moment, since Leave() clears it straight afterwards.
    console_.keyboard().Inkey(3);
  }

  void Order() {
    const std::string options[] = {"Category", "Priority", "Date"};
    const int order = ui::VerticalMenu(rt_, "Viewing Order: ", options);
    // A menu left without a choice gives 0, which selects the category order. The move to the top
    // makes the next browser start at the first task of the new order.
    area_.indexes().SetOrder(order == 0 ? 1 : order);
    area_.GoTop();
  }

  int Filter() {
    const TodoItem task = area_.eof() ? TodoItem{} : CurrentTodoItem(area_);
    const std::string options[] = {"Category to: " + task.category, "Date  to: " + DateInWords(task.doby),
                                   "Priority to:" + task.priority, "No Filter"};
    const int choice = ui::VerticalMenu(rt_, "Set Filter of ", options);
    // The filter expressions below name this variable instead of containing the value, so it must
    // keep existing, with its value unchanged, for as long as the filter is set.
    Value& filter_value = rt_.memvars().DeclarePrivate("DO_FILT");
    int result = kBrowseEnd;
    switch (choice) {
      case 1:
        filter_value = Value::Chars(task.category);
        area_.cursor().SetFilter("CATEGORY=m->do_filt");
        break;
      case 2:
        filter_value = Value::Date(task.doby);
        area_.cursor().SetFilter("todo->DOBY=m->do_filt");
        break;
      case 3:
        filter_value = Value::Chars(task.priority);
        area_.cursor().SetFilter("PRIORITY=m->do_filt");
        break;
      default:
        // Reached by "No Filter" and also by leaving the menu with 0. The browser is kept here,
        // and the two queued keys move it to the end and the start of the unfiltered table.
        area_.cursor().SetFilter("");
        area_.GoTop();
        console_.keyboard().StuffKey(key::kCtrlPgDn);
        console_.keyboard().StuffKey(key::kCtrlPgUp);
        result = kBrowseRefresh;
        break;
    }
    // The task that was current may not satisfy the new filter, so the position moves to the first
    // one that does.
    area_.GoTop();
    return result;
  }

  void Delete() {
    if (area_.eof()) return;
    // The lock is held while the question is on screen, so another user cannot change the task
    // between the answer and the marking.
    if (!area_.changes().Lock()) {
      ui::ShowMessage(rt_, {"That task is being changed by another user."});
      return;
    }
    ui::WorkAreaMark mark(area_);
    // Any answer that changed the mark asks for a pack, a recall included. The flag is not reset
    // afterwards, so one such change is enough to pack on leaving.
    if (ui::AskDeleteOrRecall(rt_, mark) != ui::DeletionResult::kNothing) need_pack_ = true;
    area_.changes().Unlock();
  }

  void Form(int column) {
    const int k = console_.keyboard().last_key();
    // Edit turns into add when there is no record to edit: the table is empty or a filter leaves
    // nothing current. It is decided once, so a repeated attempt stays an add or an edit.
    const bool adding = k == 'A' || k == 'a' || area_.LastRec() == 0 || area_.eof();
    TodoItem start;
    if (adding) {
      start.doby = rt_.clock().Today();
    } else {
      start = CurrentTodoItem(area_);
      // One Enter is queued for each field before the highlighted column: column 3, Priority,
      // queues two and skips Item and Category; column 1 queues none.
      for (int i = 1; i < column; ++i) console_.keyboard().StuffKey(key::kEnter);
    }
    // A write the disk refused, or damage found while writing, brings the
    // form back with what was typed: saved again, or given up with Esc.
    for (bool again = true; again;) {
      again = false;
      console_.SetCursorOn(true);
      console_.SetColor(Color(rt_, ui::kNormalColor));
      console_.ClearRegion(kLongTop, 1, kLongBottom, kLongWidth);
      console_.Say(kLongTop, 1, "(Press F2 to lookups)");
      console_.keyboard().SetHotKey(key::kF2, [this](Runtime&, const HotKeyContext& context) { Lookup(context); });
      LoadForm(start);
      console_.ClearGets();
      for (const FormField& f : kForm) DeclareGet(rt_, f.row, f.col, f.variable, f.picture);
      const bool kept = FormReader(rt_).Read();
      console_.ClearGets();
      console_.Say(18, 1, std::string(18, ' '));
      // F2 is bound only while the form is being read, and is released before the Esc exit below
      // as well as before a save.
      console_.keyboard().RemoveHotKey(key::kF2);
      // Order 0 is the natural record order, so no index controls the table while the task is
      // written. Order 1 is set again after the loop, whether the form was saved or given up.
      area_.indexes().SetOrder(0);
      if (!kept) break;
      TodoItem task;
      task.item = TextOf("MITEM");
      task.category = TextOf("MCATEGORY");
      task.priority = TextOf("MPRIORITY");
      const Value* doby = rt_.memvars().Find("MDOBY");
      task.doby = doby != nullptr && doby->is_date() ? doby->day() : 0;
      const Value* done = rt_.memvars().Find("MDONE");
      task.done = done != nullptr && done->is_logical() && done->logical();
      try {
        const bool stored = adding ? AddTodoItem(area_, task) : StoreTodoItem(area_, task);
        if (!stored) ui::ShowMessage(rt_, {"TODO.DBF is busy with another user.", "The task was not saved."});
      } catch (const RuntimeFault& fault) {
        if (!IsRefusedWrite(fault)) throw;
        ShowWriteRefusal(fault.description());
        // The next pass loads the form from start, so it has to hold what was typed and no longer
        // the stored or blank task.
        start = task;
        again = true;
      }
    }
    area_.indexes().SetOrder(1);
    console_.SetCursorOn(false);
    ShowLongDescription();
    console_.SetColor(Color(rt_, ui::kPopupColor));
  }

  // What the table engine said about a refused write, wrapped to the box,
  // and that what was typed is kept.
  void ShowWriteRefusal(const std::string& what) {
    auto wrapped = [](std::string_view text) {
      std::vector<Value> lines;
      for (const std::string& line : WrapMemo(text, 60)) {
        lines.push_back(Value::Chars(std::string(TrimTrailingBlanks(line))));
      }
      return lines;
    };
    std::vector<Value> lines = wrapped(what + ".");
    const std::vector<Value> kept = wrapped(kTaskKept);
    // A message box holds nine lines; the last ones must stay.
    if (lines.size() + kept.size() > ui::kMaxMessageLines) lines.resize(ui::kMaxMessageLines - kept.size());
    lines.insert(lines.end(), kept.begin(), kept.end());
    ui::ShowMessage(rt_, lines);
  }

  // POPS_DO: F2 in the entry form.
  void Lookup(const HotKeyContext& context) {
    if (area_.LastRec() == 0) return;
    const FormField* field = nullptr;
    for (const FormField& f : kForm) {
      if (context.variable == f.variable) field = &f;
    }
    if (field == nullptr) return;
    // The list moves the table's current record. Form() later stores into whichever record is
    // current, so without the return to recno an edit could overwrite the task picked in the list.
    const uint32_t recno = area_.recno();
    LookupListOptions options;
    options.expression = field->lookup;
    RunLookupList(rt_, options);
    if (console_.keyboard().last_key() != key::kEsc) {
      // Evaluated on the record the list stopped at, and queued as keystrokes so that the form
      // receives it as if typed. That is why each lookup expression yields text, even for the date
      // and the logical field.
      const Value v = EvaluateText(rt_, field->lookup);
      if (v.is_text()) console_.keyboard().Stuff(v.text());
    }
    area_.Goto(recno);
  }

  void LongDescription() {
    if (area_.eof()) return;
    console_.SetCursorOn(true);
    console_.SetColor(Color(rt_, ui::kNormalColor));
    console_.ClearRegion(16, 1, 21, 78);
    console_.Say(16, 1, "Memo editing...Press F10 to save, ESC to abort (3-line Maximum)");
    console_.SetColor(Color(rt_, ui::kPopupColor));
    const Value stored = area_.GetField("LONG_DESC");
    // The field is stored padded to its full width; trimming keeps those blanks out of the editor.
    std::string text = stored.is_text() ? std::string(TrimTrailingBlanks(stored.text())) : std::string();
    // A write the disk refused brings the editor back with what was typed.
    for (bool again = true; again;) {
      again = false;
      TextEditor editor(rt_, text, 17, 1, 21, 78);
      const std::string edited = editor.Run();
      // Leaving without saving drops the edited text and keeps the stored description.
      if (!editor.saved()) break;
      try {
        if (!StoreLongDescription(area_, HardenSoftBreaks(edited))) {
          ui::ShowMessage(rt_, {"That task is being changed by another user.", "The description was not saved."});
        }
      } catch (const RuntimeFault& fault) {
        if (!IsRefusedWrite(fault)) throw;
        ShowWriteRefusal(fault.description());
        text = edited;
        again = true;
      }
    }
    console_.SetCursorOn(false);
    console_.SetColor(Color(rt_, ui::kNormalColor));
    // The editor covered the item and field rows too, so the area is cleared and both the labels
    // and the panel are drawn again.
    console_.ClearRegion(16, 1, 21, 78);
    DrawLabels();
    console_.Say(18, 1, std::string(46, ' '));
    ShowPanel();
  }

  Runtime& rt_;
  Console& console_;
  WorkArea& area_;
  // May refer to the temporary made for RunTodoList()'s default argument, which lives until that
  // call ends; the manager must not be kept longer.
  const TodoHooks& hooks_;
  bool need_pack_ = false;  // NEEDPACK
  bool done_ = false;       // WE_BE_DONE
};

}  // namespace

std::string RunTodoList(Runtime& rt, const TodoHooks& hooks) {
  Console& console = rt.console();
  // Ctrl-W is the key that saves in the memo editor, which is how the F10 named in its prompt
  // works.
  ui::BindKeyToCtrlW(rt, key::kF10);
  WorkAreas& areas = rt.work_areas();
  // The work area, screen and colour are recorded before anything changes them, since restore()
  // hands back exactly these values.
  const int home = areas.current_number();
  const std::string screen = console.screen().Save(0, 0, 24, 79);
  const std::string color = console.SetColor("");
  ui::StartToolkit(rt);
  // The private variables declared by the manager belong to this frame and vanish on return, so a
  // caller's variables with the same names are only hidden meanwhile.
  MemvarStore::Frame frame(rt.memvars(), "TODOLIST");
  rt.memvars().DeclarePrivate("DO_FILT") = Value::Chars("");
  const int free = areas.FreeArea();
  auto restore = [&] {
    areas.Select(home);
    console.SetColorTo(color);
    console.screen().Restore(0, 0, 24, 79, screen);
  };
  // Work area number 0 means that none is free.
  if (free == 0) {
    ui::ShowMessage(rt, {"No free work area for TODO.DBF"});
    restore();
    return "";
  }
  areas.Select(free);
  WorkArea& area = areas.current();
  try {
    if (!OpenTodoTable(rt, area)) {
      ui::ShowMessage(rt, {"Another user holds TODO.DBF."});
      restore();
      return "";
    }
  } catch (const RuntimeFault& fault) {
    // Opening can fail after the table itself is open, for instance while an index is built, so
    // the area is closed before the message.
    area.Close();
    ui::ShowMessage(rt, {"TODO.DBF cannot be opened:", fault.description().substr(0, 60)});
    restore();
    return "";
  }
  TodoManager(rt, area, hooks).Run();
  area.Close();
  restore();
  return "";
}

}  // namespace hal
